#include "media/jpeg_guard.h"

#include "media/image_check.h"

#include <jerror.h>

namespace {

void on_progress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > JPEG_SCANS_MAX) {
        cinfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        (*cinfo->err->error_exit)(cinfo);
    }
}

// Warnings stay quiet, as in gdk-pixbuf; an inconsistent progression (a
// refinement again, out of turn, or AC before DC) ends the decode.
void on_emit(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_BOGUS_PROGRESSION)
        (*cinfo->err->error_exit)(cinfo);
    if (level < 0)
        ++cinfo->err->num_warnings;
}

} // namespace

void jpeg_guard_install(jpeg_decompress_struct& cinfo, JpegGuard& guard) {
    guard.progress.progress_monitor = on_progress;
    cinfo.progress = &guard.progress;
    cinfo.err->emit_message = on_emit;
}
