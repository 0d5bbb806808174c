// The browser build's text renderer: the strings the game draws, as the
// desktop's renderer drew them when the site was built.
#include "platform/web/MaskText.h"

#include <iterator>

namespace {
#include "GeneratedTextMasks.inc"
}  // namespace

namespace ulvaren {

std::unique_ptr<ITextRenderer> CreateTextRenderer()
{
    return CreateMaskTextRenderer(GeneratedTextMasks, GeneratedTextCoverage);
}

}  // namespace ulvaren
