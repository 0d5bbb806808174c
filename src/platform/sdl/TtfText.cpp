// Placeholder until the outline-font renderer lands.
#include "platform/TextRenderer.h"

namespace ulvaren {

std::unique_ptr<ITextRenderer> CreateTextRenderer() { return nullptr; }

}  // namespace ulvaren
