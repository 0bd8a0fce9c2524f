/*
 * Opens a file with the desktop's default application for its type, using GIO. It checks each step
 * in turn (the file exists, a type can be guessed, a handler exists, the launch succeeds), so
 * every failure maps to its own result. GObject references are held in unique_ptrs whose deleter
 * unrefs them, so each early return releases them.
 */
#include "HelpDocument.h"

#include <gio/gio.h>

#include <memory>

namespace {

template <typename T>
struct GObjectDeleter {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

}  // namespace

HelpOpenResult OpenHelpDocument(const std::string& path, std::string& detail) {
    detail.clear();
    // A directory or special file fails this test too and is reported as Missing.
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) return HelpOpenResult::Missing;

    gboolean uncertain = FALSE;
    // The type is guessed from the file name alone, since no data is passed.
    gchar* contentType = g_content_type_guess(path.c_str(), nullptr, 0, &uncertain);
    // No guessable type leaves viewer empty and ends as NoViewer.
    GObjectPtr<GAppInfo> viewer(contentType ? g_app_info_get_default_for_type(contentType, FALSE) : nullptr);
    g_free(contentType);
    if (!viewer) return HelpOpenResult::NoViewer;

    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    // A one-element list built on the stack, pointing at the file.
    GList files{file.get(), nullptr, nullptr};
    GError* error = nullptr;
    if (!g_app_info_launch(viewer.get(), &files, nullptr, &error)) {
        // The launch can fail without an error object; detail then stays empty.
        if (error) {
            detail = error->message;
            g_error_free(error);
        }
        return HelpOpenResult::Failed;
    }
    return HelpOpenResult::Opened;
}
