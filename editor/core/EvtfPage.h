#pragma once

#include "editor/core/PageDescription.h"

namespace editor {

PageDescription EvtfPageDescription();

}  // namespace editor
