// The program's process: exit with a code, restart.
(function () {
  "use strict";
  const shell = window.__LOM_SHELL__;
  if (!shell) return;
  shell.process = {
    exit: (code) => shell.core.invoke("plugin:process|exit", { code: code === undefined ? 0 : code }),
    relaunch: () => shell.core.invoke("plugin:process|restart"),
  };
})();
