// The updater: check for a newer version, then download and install it with progress.
(function () {
  "use strict";
  const shell = window.__LOM_SHELL__;
  if (!shell) return;
  const call = (command, args) => shell.core.invoke("plugin:updater|" + command, args);
  const withProgress = (command, rid, onEvent) => {
    const channel = new shell.core.Channel(onEvent);
    return call(command, { rid, onEvent: channel });
  };
  shell.updater = {
    check: (options) => call("check", options || {}),
    download: (rid, onEvent) => withProgress("download", rid, onEvent),
    install: (rid) => call("install", { rid }),
    downloadAndInstall: (rid, onEvent) => withProgress("download_and_install", rid, onEvent),
  };
})();
