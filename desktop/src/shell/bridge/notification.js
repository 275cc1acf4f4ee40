// System notifications: permission check and request, and a notification with a title and a body.
(function () {
  "use strict";
  const shell = window.__LOM_SHELL__;
  if (!shell) return;
  const call = (command, args) => shell.core.invoke("plugin:notification|" + command, args);
  shell.notification = {
    isPermissionGranted: () => call("is_permission_granted"),
    requestPermission: () => call("request_permission"),
    sendNotification: (options) =>
      call("notify", { options: typeof options === "string" ? { title: options } : options }),
  };
})();
