// The shell's global API object. Everything goes through the internals' invoke;
// the object only gives the calls their names.
(function () {
  "use strict";
  if (window.__LOM_SHELL__) return;
  const internals = window.__LOM_SHELL_INTERNALS__;
  if (!internals) return;
  const invoke = (command, args) => internals.invoke(command, args);
  const plugin = (service, command, args) => invoke("plugin:" + service + "|" + command, args);

  class Channel {
    constructor(onmessage) {
      this.onmessage = onmessage || (() => {});
      this.id = internals.transformCallback((message) => this.onmessage(message));
    }
    toJSON() {
      return { __LOM_CHANNEL__: this.id };
    }
  }

  async function listen(event, handler) {
    const id = internals.transformCallback(handler);
    const eventId = await plugin("event", "listen", { event, handler: id });
    return () => {
      internals.unregisterCallback(id);
      return plugin("event", "unlisten", { event, eventId });
    };
  }

  async function once(event, handler) {
    let unlisten = null;
    unlisten = await listen(event, (message) => {
      if (unlisten) unlisten();
      handler(message);
    });
    return unlisten;
  }

  window.__LOM_SHELL__ = {
    core: {
      invoke,
      Channel,
      transformCallback: internals.transformCallback,
    },
    event: {
      listen,
      once,
      emit: (event, payload) => plugin("event", "emit", { event, payload }),
      emitTo: (target, event, payload) => plugin("event", "emit_to", { target, event, payload }),
    },
    app: {
      getVersion: () => plugin("app", "version"),
      getName: () => plugin("app", "name"),
      getIdentifier: () => plugin("app", "identifier"),
      getToolkitVersion: () => plugin("app", "toolkit_version"),
    },
    path: {
      resolveDirectory: (directory, path) => plugin("path", "resolve_directory", { directory, path }),
      resolve: (...paths) => plugin("path", "resolve", { paths }),
      normalize: (path) => plugin("path", "normalize", { path }),
      join: (...paths) => plugin("path", "join", { paths }),
      dirname: (path) => plugin("path", "dirname", { path }),
      extname: (path) => plugin("path", "extname", { path }),
      basename: (path, ext) => plugin("path", "basename", { path, ext }),
      isAbsolute: (path) => plugin("path", "is_absolute", { path }),
      homeDir: () => plugin("path", "resolve_directory", { directory: "home" }),
    },
    window: {
      onFocusChanged: (handler) => listen("lom://focus-changed", handler),
    },
  };
})();
