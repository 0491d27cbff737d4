// kwin-keys CHORD...: types each chord ("alt+f", "x", "Return") on KWin's
// Wayland session through its fake-input interface, as KDE's own remote
// input tools do. KWin offers the interface only to clients it trusts:
// with-wayland.sh makes it trust this one. Ends with 0 once
// KWin has taken every key, 1 where it offers no such interface, 2 on a
// chord it does not know.
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* fake_input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
    uint32_t version)
{
    (void)data;
    // keyboard_key came with version 4.
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global, global_remove };

struct key {
    const char* name;
    int code;
};

static const struct key keys[] = {
    { "alt", KEY_LEFTALT },
    { "ctrl", KEY_LEFTCTRL },
    { "shift", KEY_LEFTSHIFT },
    { "Return", KEY_ENTER },
    { "Escape", KEY_ESC },
    { "Tab", KEY_TAB },
    { "space", KEY_SPACE },
    { "a", KEY_A },
    { "b", KEY_B },
    { "c", KEY_C },
    { "d", KEY_D },
    { "e", KEY_E },
    { "f", KEY_F },
    { "g", KEY_G },
    { "h", KEY_H },
    { "i", KEY_I },
    { "j", KEY_J },
    { "k", KEY_K },
    { "l", KEY_L },
    { "m", KEY_M },
    { "n", KEY_N },
    { "o", KEY_O },
    { "p", KEY_P },
    { "q", KEY_Q },
    { "r", KEY_R },
    { "s", KEY_S },
    { "t", KEY_T },
    { "u", KEY_U },
    { "v", KEY_V },
    { "w", KEY_W },
    { "x", KEY_X },
    { "y", KEY_Y },
    { "z", KEY_Z },
};

static int code_of(const char* name, size_t length)
{
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        if (strlen(keys[i].name) == length && strncmp(keys[i].name, name, length) == 0)
            return keys[i].code;
    }
    return -1;
}

// The chord's keys, pressed in order and let go in reverse.
static int chord(struct wl_display* display, const char* text)
{
    int codes[8];
    int count = 0;
    for (const char* at = text;;) {
        const char* end = strchr(at, '+');
        const size_t length = end ? (size_t)(end - at) : strlen(at);
        const int code = code_of(at, length);
        if (code < 0 || count == 8) {
            fprintf(stderr, "kwin-keys: no key \"%.*s\"\n", (int)length, at);
            return 2;
        }
        codes[count++] = code;
        if (!end)
            break;
        at = end + 1;
    }
    for (int i = 0; i < count; ++i)
        org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)codes[i], 1);
    for (int i = count - 1; i >= 0; --i)
        org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)codes[i], 0);
    // KWin has the chord before the next one goes.
    return wl_display_roundtrip(display) < 0 ? 1 : 0;
}

int main(int argc, char** argv)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin-keys: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "kwin-keys: the compositor offers no fake input (version 4)\n");
        wl_display_disconnect(display);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "ruvud-tests", "types the test's keys");
    int status = 0;
    for (int i = 1; i < argc && status == 0; ++i)
        status = chord(display, argv[i]);
    org_kde_kwin_fake_input_destroy(fake_input);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
