// Log functions of the global object. The program has no log service, so every
// call is refused by the shell and the promise rejects.
(function () {
  "use strict";
  const shell = window.__LOM_SHELL__;
  if (!shell) return;
  const log = (level) => (message, options) =>
    shell.core.invoke("plugin:log|log", { level, message: String(message), ...(options || {}) });
  shell.log = {
    trace: log(1),
    debug: log(2),
    info: log(3),
    warn: log(4),
    error: log(5),
  };
})();
