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

std::optional<int> RecordedModelOf(const QString& fileName) {
    std::optional<int> model;
    qsizetype first = fileName.size();
    auto look = [&](PickerRole role, int m) {
        const QString tag = KindTag(role, m);
        const qsizetype at = tag.isEmpty() ? -1 : fileName.indexOf(tag);
        if (at >= 0 && at < first) {
            first = at;
            model = m;
        }
    };
    for (int m = 0; m <= 3; ++m) {
        look(PickerRole::CurPcb, m);
        look(PickerRole::CurTavo, m);
    }
    return model;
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

} // namespace tavo
