# The desktop's own bookmark-file code (GLib's, which the desktop's recent
# files use), through ctypes:
#   glib_bookmarks.py write <list> <uri> <visited unix time> ...
#   glib_bookmarks.py read <list>      prints the list's URIs, one a line
import ctypes
import sys

glib = ctypes.CDLL("libglib-2.0.so.0")
glib.g_bookmark_file_new.restype = ctypes.c_void_p
glib.g_bookmark_file_get_uris.restype = ctypes.POINTER(ctypes.c_char_p)
for name in ("g_bookmark_file_set_mime_type", "g_bookmark_file_add_application", "g_bookmark_file_set_visited",
             "g_bookmark_file_to_file", "g_bookmark_file_load_from_file", "g_bookmark_file_get_uris"):
    getattr(glib, name).argtypes = None

bookmarks = ctypes.c_void_p(glib.g_bookmark_file_new())
mode, path = sys.argv[1], sys.argv[2].encode()
if mode == "write":
    pairs = sys.argv[3:]
    for uri, visited in zip(pairs[0::2], pairs[1::2]):
        glib.g_bookmark_file_set_mime_type(bookmarks, uri.encode(), b"text/plain")
        glib.g_bookmark_file_add_application(bookmarks, uri.encode(), b"editor", b"editor %u")
        glib.g_bookmark_file_set_visited(bookmarks, uri.encode(), ctypes.c_long(int(visited)))
    sys.exit(0 if glib.g_bookmark_file_to_file(bookmarks, path, None) else 1)
if not glib.g_bookmark_file_load_from_file(bookmarks, path, None):
    sys.exit(1)
length = ctypes.c_size_t(0)
uris = glib.g_bookmark_file_get_uris(bookmarks, ctypes.byref(length))
for i in range(length.value):
    print(uris[i].decode())
