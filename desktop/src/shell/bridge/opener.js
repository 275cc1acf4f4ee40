// Links and files handed to the system: the default handler of a URL, the file manager.
(function () {
  "use strict";
  const shell = window.__LOM_SHELL__;
  if (!shell) return;
  shell.opener = {
    openUrl: (url) => shell.core.invoke("plugin:opener|open_url", { url: String(url) }),
    revealItemInDir: (path) =>
      shell.core.invoke("plugin:opener|reveal_item_in_dir", { paths: Array.isArray(path) ? path : [path] }),
  };
})();
