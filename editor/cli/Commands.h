#pragma once

#include "common/CommandLineTool.h"

namespace editor {

// One function per command of vorlake-cli; each answers the exit status and throws
// common::UsageError for a command line it cannot run.
int RunList(const common::CommandArgs& args, common::ToolContext& context);
int RunExport(const common::CommandArgs& args, common::ToolContext& context);
int RunImport(const common::CommandArgs& args, common::ToolContext& context);
int RunExportAll(const common::CommandArgs& args, common::ToolContext& context);
int RunImportAll(const common::CommandArgs& args, common::ToolContext& context);
int RunPaletteExport(const common::CommandArgs& args, common::ToolContext& context);
int RunPaletteImport(const common::CommandArgs& args, common::ToolContext& context);
int RunFontTransfer(const common::CommandArgs& args, common::ToolContext& context);
int RunSample(const common::CommandArgs& args, common::ToolContext& context);

// The tool's commands and usage.
const common::ToolInfo& VorlakeCli();

}  // namespace editor
