#include "base/progress_text.h"

#include "runtime/picture.h"
#include "runtime/picture_format.h"

namespace app {

std::string percentCompleted(std::int32_t percentage) {
    static const rt::Picture picture = rt::parsePicture("@N3").value();
    return rt::formatNumber(picture, percentage) + "% Completed";
}

}  // namespace app
