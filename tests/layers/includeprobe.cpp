// Built once per case, as a part of one layer, with the header the case names.
#include PROBE_HEADER
