#pragma once
// Kind tags of data-file names (product model, logger model, profile kind), by which the Tavo
// windows list files, and the run time carried in such a name.

#include <QString>
#include <optional>

namespace tavo {

enum class PickerRole { RefPcb, CurPcb, OrigPcb, RefTavo, CurTavo };

// "_K42HXZ_PCB_Ref_" (Ref PCB), "_K42HXZ_PCB_" (Cur and Orig PCB), "_K42HXZ_Tavo_" (Tavo roles),
// by the PCB model 0..3 or the Tavo model 0..2; empty for a model without one.
QString KindTag(PickerRole role, int model);

// The checker model a data-file name says its run was recorded with: the model whose kind tag
// ("_K48HX_PCB_", "_K44HXZ_Tavo_", ...) the name carries first; nothing when it carries none.
std::optional<int> RecordedModelOf(const QString& fileName);

// Product-model name of a data-file name: the text up to its first "_" or "." (all of it when
// it holds neither).
QString ProductModelOf(const QString& fileName);

// The product-model name a listed file carries before the first whole occurrence of the tag;
// nothing when the tag does not occur.
std::optional<QString> ProductModelBeforeTag(const QString& fileName, const QString& tag);

} // namespace tavo
