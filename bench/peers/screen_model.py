"""The screen a terminal would show for a program's output, kept by libvterm (through ctypes), so
that the harness can tell when a frame is complete and where the cursor stands, and can answer
the terminal queries the programs send as a real terminal would."""
import ctypes
import ctypes.util


class _Pos(ctypes.Structure):
    _fields_ = [("row", ctypes.c_int), ("col", ctypes.c_int)]


class _Rect(ctypes.Structure):
    _fields_ = [("start_row", ctypes.c_int), ("end_row", ctypes.c_int),
                ("start_col", ctypes.c_int), ("end_col", ctypes.c_int)]


def _load():
    name = ctypes.util.find_library("vterm") or "libvterm.so.0"
    try:
        lib = ctypes.CDLL(name)
    except OSError:
        return None
    lib.vterm_new.restype = ctypes.c_void_p
    lib.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
    lib.vterm_free.argtypes = [ctypes.c_void_p]
    lib.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_input_write.restype = ctypes.c_size_t
    lib.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.vterm_output_read.restype = ctypes.c_size_t
    lib.vterm_output_read.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.vterm_obtain_state.restype = ctypes.c_void_p
    lib.vterm_obtain_state.argtypes = [ctypes.c_void_p]
    lib.vterm_obtain_screen.restype = ctypes.c_void_p
    lib.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
    lib.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_screen_enable_altscreen.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_state_get_cursorpos.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Pos)]
    lib.vterm_screen_get_text.restype = ctypes.c_size_t
    lib.vterm_screen_get_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                          _Rect]
    return lib


_lib = _load()


def available():
    return _lib is not None


class ScreenModel:
    def __init__(self, rows, cols):
        self.rows, self.cols = rows, cols
        self._vt = _lib.vterm_new(rows, cols)
        _lib.vterm_set_utf8(self._vt, 1)
        self._state = _lib.vterm_obtain_state(self._vt)
        self._screen = _lib.vterm_obtain_screen(self._vt)
        _lib.vterm_screen_enable_altscreen(self._screen, 1)
        _lib.vterm_screen_reset(self._screen, 1)
        self._buf = ctypes.create_string_buffer(4096)

    def close(self):
        if self._vt:
            _lib.vterm_free(self._vt)
            self._vt = None

    def feed(self, data):
        """Takes the program's output; gives back the terminal's answers to its queries."""
        _lib.vterm_input_write(self._vt, data, len(data))
        answer = b""
        while True:
            n = _lib.vterm_output_read(self._vt, self._buf, len(self._buf))
            if n == 0:
                return answer
            answer += self._buf.raw[:n]

    def row_text(self, row):
        n = _lib.vterm_screen_get_text(self._screen, self._buf, len(self._buf),
                                       _Rect(row, row + 1, 0, self.cols))
        return self._buf.raw[:n].decode("utf-8", "replace")

    def text_rows(self):
        return [self.row_text(r) for r in range(self.rows)]

    def cursor(self):
        pos = _Pos()
        _lib.vterm_state_get_cursorpos(self._state, ctypes.byref(pos))
        return pos.row, pos.col
