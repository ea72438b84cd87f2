/*
 * Maps a picker role and a device model to the kind tag that data-file names carry, by way of
 * DeviceKindTag, and reads such tags back out of names. The recorded model is the one whose Cur
 * PCB or Cur Tavo tag occurs earliest in the name. The product model is the text before the first
 * separator, or before a given tag.
 */
#include "tavo/kind_tags.h"

#include "model/device_models.h"

namespace tavo {

QString KindTag(PickerRole role, int model) {
    switch (role) {
    case PickerRole::RefPcb:
        return DeviceKindTag(model, FileKind::RefPcb);
    case PickerRole::CurPcb:
    case PickerRole::OrigPcb:
        return DeviceKindTag(model, FileKind::Pcb);
    case PickerRole::RefTavo:
    case PickerRole::CurTavo:
        return DeviceKindTag(model, FileKind::Tavo);
    }
    // Reached only by a role outside the listed enumerators; the empty result is treated as "no
    // tag" by the functions below.
    return {};
}

std::optional<int> RecordedModelOf(const QString& fileName) {
    std::optional<int> model;
    qsizetype first = fileName.size();
    auto look = [&](PickerRole role, int m) {
        const QString tag = KindTag(role, m);
        // An empty tag is skipped explicitly, because indexOf would find an empty string at
        // position 0 of any name.
        const qsizetype at = tag.isEmpty() ? -1 : fileName.indexOf(tag);
        // The comparison is strictly earlier. On a tie, the model met first in the loop keeps the
        // match: the lower m wins, and for the same m the PCB tag beats the Tavo tag.
        if (at >= 0 && at < first) {
            first = at;
            model = m;
        }
    };
    for (int m = 0; m < DeviceModelCount; ++m) {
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
