#pragma once

#include <QString>
#include <string_view>

// Controls of one kind that share a name are told apart by an index; each
// element's object name is "<array>_<index>" (cmdgenerate_3, lbl649_0).
namespace ControlArray {

inline QString name(const QString& array, int index)
{
    return array + u'_' + QString::number(index);
}

inline QString name(std::string_view array, int index)
{
    return name(QString::fromLatin1(array.data(), static_cast<qsizetype>(array.size())), index);
}

inline QString name(const char* array, int index)
{
    return name(QString::fromLatin1(array), index);
}

} // namespace ControlArray
