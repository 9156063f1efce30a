#pragma once

#include "editor/core/PageDescription.h"

namespace editor {

PageDescription WldfPageDescription();

}  // namespace editor
