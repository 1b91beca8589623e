// The program's console in a page: an Emscripten library that hands its
// standard streams and terminal settings to a pseudo-terminal, xterm-pty's
// slave side, given as Module.pty. The line discipline there (echo,
// Backspace, Enter, raw mode, Ctrl-C) is the terminal's, as on a real one;
// reading waits without blocking the page, through Asyncify. Ctrl-C at a
// question ends the run, which the page hears of through
// Module.onInterrupt; what the program writes, it also hears of through
// Module.onOutput, and each time it reads, through Module.onRead (for a
// screen reader).

mergeInto(LibraryManager.library, {
  // struct termios in Emscripten's libc: four 32-bit flag words, c_line, then
  // the control characters.
  $ptyTermios: {
    flags: 0,
    line: 16,
    cc: 17,
    ccCount: 32,
  },

  // main sleeps in its first read and from then on goes on as a resumed
  // export, whose return Emscripten's callMain no longer sees: when main
  // returns at last, the program exits with its status, as from callMain;
  // an exit() inside it has already exited.
  $ptyWhenMainReturns__deps: ['$callUserCallback'],
  $ptyWhenMainReturns: function () {
    if (Asyncify.asyncPromiseHandlers) {
      return;
    }
    Asyncify.whenDone().then(
      (status) => callUserCallback(() => exit(status)),
      (error) => {
        if (!(error instanceof ExitStatus)) {
          throw error;
        }
      });
  },

  // What the glue keeps of a run:
  //   interrupted  Ctrl-C came at a question: the program ends there, as a
  //                console program does, and never reads again;
  //   keys         what Ctrl-C, Ctrl-\ and Ctrl-Z stand for at the pause,
  //                where they are keys like any other (the terminal turns
  //                them into signals and drops them);
  //   waiting      a read asleep until there is input: wakes it;
  //   turn         when the page last had its turn (drawing, keys): a
  //                program reading a huge paste lets it have one every
  //                ptyTurnMs, and never freezes it.
  $ptyRun: {
    listening: false,
    interrupted: false,
    keys: [],
    waiting: null,
    turn: 0,
  },
  $ptyTurnMs: 50,

  // The terminal's signals, as a console program meets them.
  $ptySignal__deps: ['$ptyRun'],
  $ptySignal: function (name) {
    const termios = Module['pty'].ioctl('TCGETS');
    const key = { SIGINT: termios.INTR_V, SIGQUIT: termios.QUIT_V, SIGTSTP: termios.SUSP_V }[name];
    if (key === undefined || ptyRun.interrupted) {
      return;
    }
    if (!termios.ICANON_P) {
      ptyRun.keys.push(key);
      if (ptyRun.waiting) {
        ptyRun.waiting();
      }
    } else if (name !== 'SIGTSTP') {
      // A page has no job control: at a question Ctrl-Z is dropped.
      ptyRun.interrupted = true;
      if (Module['onInterrupt']) {
        Module['onInterrupt']();
      }
    }
  },

  fd_read__deps: ['$ptyRun', '$ptyTurnMs', '$ptySignal', '$ptyWhenMainReturns'],
  fd_read__sig: 'iiiii',
  // Standard input is the only file the program reads; what the terminal has
  // is copied into the buffers, and when it has nothing the program sleeps
  // until the user types.
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0) {
      return {{{ cDefine('EBADF') }}};
    }
    const pty = Module['pty'];
    if (Module['onRead']) {
      Module['onRead']();
    }
    if (!ptyRun.listening) {
      ptyRun.listening = true;
      ptyRun.turn = performance.now();
      pty.onSignal(ptySignal);
    }
    return Asyncify.handleSleep((wakeUp) => {
      let wanted = 0;
      for (let i = 0; i < iovcnt; i++) {
        wanted += {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
      }
      const take = () => {
        if (ptyRun.interrupted) {
          return;
        }
        // An empty read on a readable terminal is its end of input (Ctrl-D).
        const bytes = ptyRun.keys.length > 0 ? ptyRun.keys.splice(0, wanted) : pty.read(wanted);
        let done = 0;
        for (let i = 0; i < iovcnt && done < bytes.length; i++) {
          const base = {{{ makeGetValue('iov', 'i * 8', 'i32') }}};
          const length = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
          const part = bytes.slice(done, done + length);
          HEAPU8.set(part, base);
          done += part.length;
        }
        {{{ makeSetValue('pnum', 0, 'done', 'i32') }}};
        wakeUp(0);
      };
      if (ptyRun.keys.length > 0 || pty.readable) {
        if (performance.now() - ptyRun.turn < ptyTurnMs) {
          take();
          return;
        }
        ptyWhenMainReturns();
        setTimeout(() => {
          ptyRun.turn = performance.now();
          take();
        }, 0);
        return;
      }
      // Taken up after the terminal has told every listener: the program
      // goes on from here and may wait again, and a listener added during
      // the telling would be told too, of input already taken.
      ptyWhenMainReturns();
      const readable = pty.onReadable(() => {
        if (ptyRun.waiting) {
          ptyRun.waiting();
        }
      });
      ptyRun.waiting = () => {
        ptyRun.waiting = null;
        readable.dispose();
        ptyRun.turn = performance.now();
        queueMicrotask(take);
      };
    });
  },

  // The three standard streams are the terminal, which isatty() asks of
  // here; the page's program has no other file.
  fd_fdstat_get__sig: 'iii',
  fd_fdstat_get: function (fd, pbuf) {
    if (fd < 0 || fd > 2) {
      return {{{ cDefine('EBADF') }}};
    }
    {{{ makeSetValue('pbuf', C_STRUCTS.__wasi_fdstat_t.fs_filetype, cDefine('__WASI_FILETYPE_CHARACTER_DEVICE'), 'i8') }}};
    return 0;
  },

  // A terminal cannot seek: so says the C library, on the way out, of what
  // was typed ahead and not read.
  fd_seek: function (fd, {{{ defineI64Param('offset') }}}, whence, newOffset) {
    return fd < 0 || fd > 2 ? {{{ cDefine('EBADF') }}} : {{{ cDefine('ESPIPE') }}};
  },

  fd_write__sig: 'iiiii',
  // Standard output and error both reach the terminal, byte for byte, as
  // they are written.
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) {
      return {{{ cDefine('EBADF') }}};
    }
    let written = 0;
    for (let i = 0; i < iovcnt; i++) {
      const base = {{{ makeGetValue('iov', 'i * 8', 'i32') }}};
      const length = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
      if (length > 0) {
        const bytes = Array.from(HEAPU8.subarray(base, base + length));
        Module['pty'].write(bytes);
        if (Module['onOutput']) {
          Module['onOutput'](bytes);
        }
      }
      written += length;
    }
    {{{ makeSetValue('pnum', 0, 'written', 'i32') }}};
    return 0;
  },

  __syscall_ioctl__deps: ['$ptyTermios', '$ptyRun'],
  __syscall_ioctl__sig: 'iiip',
  // The terminal requests the program makes (isatty, tcgetattr, tcsetattr)
  // on its three standard streams, answered by the pseudo-terminal.
  __syscall_ioctl: function (fd, op, varargs) {
    if (fd < 0 || fd > 2) {
      return -{{{ cDefine('EBADF') }}};
    }
    const pty = Module['pty'];
    const argp = {{{ makeGetValue('varargs', 0, 'i32') }}};
    switch (op) {
      case {{{ cDefine('TCGETS') }}}: {
        const termios = pty.ioctl('TCGETS');
        const words = [termios.iflag, termios.oflag, termios.cflag, termios.lflag];
        for (let i = 0; i < 4; i++) {
          {{{ makeSetValue('argp', 'ptyTermios.flags + i * 4', 'words[i]', 'i32') }}};
        }
        HEAPU8[argp + ptyTermios.line] = 0;
        for (let i = 0; i < ptyTermios.ccCount; i++) {
          HEAPU8[argp + ptyTermios.cc + i] = i < termios.cc.length ? termios.cc[i] : 0;
        }
        return 0;
      }
      case {{{ cDefine('TCSETS') }}}:
      case {{{ cDefine('TCSETSW') }}}:
      case {{{ cDefine('TCSETSF') }}}: {
        const words = [];
        for (let i = 0; i < 4; i++) {
          words.push({{{ makeGetValue('argp', 'ptyTermios.flags + i * 4', 'i32') }}} >>> 0);
        }
        const count = pty.ioctl('TCGETS').cc.length;
        const cc = [];
        for (let i = 0; i < count; i++) {
          cc.push(HEAPU8[argp + ptyTermios.cc + i]);
        }
        if (op === {{{ cDefine('TCSETSF') }}}) {
          // TCSAFLUSH: what was typed and not yet read is dropped.
          while (pty.readable && pty.read().length > 0) {}
          ptyRun.keys.length = 0;
        }
        pty.ioctl('TCSETS', {
          iflag: words[0], oflag: words[1], cflag: words[2], lflag: words[3], cc,
        });
        return 0;
      }
      case {{{ cDefine('TIOCGWINSZ') }}}: {
        const [rows, cols] = pty.ioctl('TIOCGWINSZ');
        {{{ makeSetValue('argp', 0, 'rows', 'i16') }}};
        {{{ makeSetValue('argp', 2, 'cols', 'i16') }}};
        {{{ makeSetValue('argp', 4, '0', 'i16') }}};
        {{{ makeSetValue('argp', 6, '0', 'i16') }}};
        return 0;
      }
      default:
        return -{{{ cDefine('EINVAL') }}};
    }
  },
});
