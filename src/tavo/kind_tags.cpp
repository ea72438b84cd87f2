#include "tavo/kind_tags.h"

namespace tavo {

QString KindTag(PickerRole role, int model) {
    static const char* pcbTags[] = {"_K42HXZ_PCB_", "_K44HXZ_PCB_", "_K48HX_PCB_", "_K42_PCB_"};
    static const char* tavoTags[] = {"_K42HXZ_Tavo_", "_K44HXZ_Tavo_", "_K48HX_Tavo_"};
    switch (role) {
    case PickerRole::RefPcb:
        return model >= 0 && model <= 3
                   ? QString::fromLatin1(pcbTags[model]) + QStringLiteral("Ref_")
                   : QString();
    case PickerRole::CurPcb:
    case PickerRole::OrigPcb:
        return model >= 0 && model <= 3 ? QString::fromLatin1(pcbTags[model]) : QString();
    case PickerRole::RefTavo:
    case PickerRole::CurTavo:
        return model >= 0 && model <= 2 ? QString::fromLatin1(tavoTags[model]) : QString();
    }
    return {};
}

QString ProductModelOf(const QString& fileName) {
    for (qsizetype i = 0; i < fileName.size(); ++i)
        if (fileName[i] == u'_' || fileName[i] == u'.')
            return fileName.left(i);
    return fileName;
}

std::optional<QString> ProductModelBeforeTag(const QString& fileName, const QString& tag) {
    if (tag.isEmpty())
        return std::nullopt;
    const qsizetype p = fileName.indexOf(tag);
    if (p < 0)
        return std::nullopt;
    return fileName.left(p);
}

std::optional<QString> RunTimeFromName(const QString& path) {
    // The tags are looked for where a whole date could still follow them.
    const qsizetype limit = path.size() - 3;
    for (const char* tag : {"_Ref_", "_Tavo_", "_PCB_"}) {
        const QString t = QString::fromLatin1(tag);
        const qsizetype p = path.indexOf(t);
        if (p < 0 || p >= limit)
            continue;
        const qsizetype d = p + t.size();
        auto two = [&](qsizetype at) { return path.mid(at, 2); };
        return QStringLiteral("20%1-%2-%3 %4:%5")
            .arg(two(d), two(d + 2), two(d + 4), two(d + 7), two(d + 9));
    }
    return std::nullopt;
}

} // namespace tavo
