/*
 * Takes libjpeg's default error manager and replaces its process exit and its printing.
 */
#include "media/jpeg_common.h"

namespace {

[[noreturn]] void on_error(j_common_ptr cinfo) {
    // The cast holds only while base is the first member of JpegErrors.
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->escape, 1);
}

void on_message(j_common_ptr) {}

} // namespace

jpeg_error_mgr* jpeg_errors_init(JpegErrors& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = on_error;
    errors.base.output_message = on_message;
    return &errors.base;
}

bool jpeg_colour_handled(J_COLOR_SPACE space) {
    return space == JCS_YCbCr || space == JCS_GRAYSCALE || space == JCS_RGB;
}

File jpeg_file_open(const std::string& path) {
    // The e closes the descriptor on exec.
    return File(std::fopen(path.c_str(), "rbe"));
}
