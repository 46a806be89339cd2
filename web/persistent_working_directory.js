// The working directory of a program in the browser, kept in the page's
// IndexedDB so that the files written there outlive a reload of the page.
// The stored files are loaded before main() starts. fsync() on a file there
// stores the whole directory and waits until the browser has it: a program
// that syncs what it writes (as the save file does) learns about a failure
// as EIO, and its data is stored before it goes on.
// Linked with -lidbfs.js and -sASYNCIFY.

mergeInto(LibraryManager.library, {
  $persistentWorkingDirectory__deps: ['$FS', '$IDBFS'],
  $persistentWorkingDirectory__postset: 'addOnPreRun(persistentWorkingDirectory);',
  $persistentWorkingDirectory: function () {
    var directory = '/home/web_user';
    var loading = 'persistent working directory';
    try {
      FS.mount(IDBFS, {}, directory);
      FS.chdir(directory);
    } catch (error) {
      err('the stored files are not available: ' + error);
      return;
    }
    addRunDependency(loading);
    var loaded = function (error) {
      // Whatever is damaged or missing, the program starts with what could be read.
      if (error) err('not every stored file could be loaded: ' + error);
      removeRunDependency(loading);
    };
    try {
      FS.syncfs(true, loaded);
    } catch (error) {
      loaded(error);
    }
  },

  fd_sync__deps: ['$persistentWorkingDirectory', '$Asyncify'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    var mount = stream.node.mount;
    if (!mount.type.syncfs) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      try {
        mount.type.syncfs(mount, false, function (error) {
          wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
        });
      } catch (error) {
        wakeUp({{{ cDefine('EIO') }}});
      }
    });
  },
});
