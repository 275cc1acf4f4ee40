// The test pages talk to the test's recorder, which listens on the local
// server's port + 1 of 127.0.0.1 and tells the page what to check.
"use strict";
const recorder = "http://127.0.0.1:" + (Number(location.port) + 1);
document.getElementById("where").textContent = location.href;

function report(name, value) {
  return fetch(recorder + "/report", {
    method: "POST",
    mode: "no-cors",
    body: JSON.stringify({ name, value }),
  });
}

function outcome(promise) {
  return promise.then(
    (value) => ({ ok: value }),
    (error) => ({ error: typeof error === "string" ? error : "not a string: " + String(error) }));
}

function invoke(command, args) {
  return window.__LOM_SHELL_INTERNALS__.invoke(command, args);
}

function firstPaint() {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
}

async function bridgeChecks() {
  const results = {
    globals: [typeof window.__LOM_SHELL__, typeof window.__LOM_SHELL_INTERNALS__],
    version: await outcome(invoke("plugin:app|version")),
    name: await outcome(invoke("plugin:app|name")),
    identifier: await outcome(invoke("plugin:app|identifier")),
    globalVersion: await outcome(window.__LOM_SHELL__.app.getVersion()),
    home: await outcome(invoke("plugin:path|resolve_directory", { directory: "home" })),
    join: await outcome(invoke("plugin:path|join", { paths: ["/home/ana", "Library", "WebKit"] })),
    setTitle: await outcome(invoke("plugin:window|set_title", { title: "x" })),
    log: await outcome(window.__LOM_SHELL__.log.info("hello")),
    unknownNative: await outcome(invoke("no_such_command", {})),
    nativeArgs: await outcome(invoke("set_alarm_active", { active: "yes" })),
    reveal: await outcome(
      invoke("plugin:path|resolve_directory", { directory: "home" })
        .then((home) => invoke("plugin:path|join", { paths: [home, "raport.pdf"] }))
        .then((path) => invoke("plugin:opener|reveal_item_in_dir", { paths: [path] }))),
    revealMissing: await outcome(invoke("plugin:opener|reveal_item_in_dir", { paths: ["/nu/exista.pdf"] })),
    notGrantedScope: await outcome(invoke("plugin:opener|open_url", { url: "file:///etc/passwd" })),
  };
  const event = new Promise((resolve) => {
    window.__LOM_SHELL__.event.listen("test-ping", (message) => resolve(message));
  });
  // The program's own events come from the program only; a page's emit of one is refused.
  const forgedHeard = [];
  window.__LOM_SHELL__.event.listen("lom://save-outcome", (message) => forgedHeard.push(message));
  await new Promise((r) => setTimeout(r, 50));
  const forged = { source: "blob:" + location.origin + "/x", saved: true };
  results.forgedEmit = await outcome(invoke("plugin:event|emit", { event: "lom://save-outcome", payload: forged }));
  results.forgedEmitTo = await outcome(
    invoke("plugin:event|emit_to", { target: { kind: "Any" }, event: "lom://save-outcome", payload: forged }));
  results.emit = await outcome(invoke("plugin:event|emit", { event: "test-ping", payload: { n: 42 } }));
  results.event = await Promise.race([event, new Promise((r) => setTimeout(() => r("no event"), 3000))]);
  // Delivered in order: a forged event would have come before the ping.
  results.forgedHeard = forgedHeard;
  await report("start", results);

  // A frame of another origin: it must find no bridge and get nothing through the handler.
  const done = new Promise((resolve) => {
    window.addEventListener("message", (e) => {
      if (e.data === "frame-done") resolve();
    });
  });
  const frame = document.createElement("iframe");
  frame.src = recorder + "/frame";
  document.body.appendChild(frame);
  await Promise.race([done, new Promise((r) => setTimeout(r, 5000))]);
}

// The test names each step at the recorder's /step; the window must stay on
// this page through all of them, so one loop here sees them all.
async function navigationChecks() {
  const steps = {
    location: () => { location.href = recorder + "/away/location"; },
    frame: () => {
      const frame = document.createElement("iframe");
      frame.src = recorder + "/framed";
      document.body.appendChild(frame);
    },
    redirect: () => { location.href = recorder + "/bounce"; },
    dev: () => { location.href = "http://localhost:3000/away/dev"; },
    mailto: () => { location.href = "mailto:contabil@example.invalid"; },
    ftp: () => { location.href = "ftp://127.0.0.1:1/away"; },
  };
  let done = "";
  for (;;) {
    const step = await fetch(recorder + "/step", { cache: "no-store" }).then((r) => r.text(), () => "");
    if (step && step !== done) {
      done = step;
      if (step.startsWith("alive")) {
        await report(step, { href: location.href, version: await outcome(invoke("plugin:app|version")) });
      } else if (steps[step]) {
        steps[step]();
      }
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function squatChecks() {
  await report("squat", {
    globals: [typeof window.__LOM_SHELL__, typeof window.__LOM_SHELL_INTERNALS__],
    version: await outcome(invoke("plugin:app|version")),
  });
}

async function storageChecks() {
  const previous = localStorage.getItem("lomerp-test");
  const cookie = document.cookie;
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open("lomerp-offline-test", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("outbox");
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const stored = await new Promise((resolve) => {
    const get = db.transaction("outbox").objectStore("outbox").get("entry");
    get.onsuccess = () => resolve(get.result === undefined ? null : get.result);
    get.onerror = () => resolve(null);
  });
  if (previous === null) {
    localStorage.setItem("lomerp-test", "păstrat");
    document.cookie = "lom_test=1; max-age=86400; path=/";
    await new Promise((resolve) => {
      const tx = db.transaction("outbox", "readwrite");
      tx.objectStore("outbox").put("factura 1", "entry");
      tx.oncomplete = resolve;
    });
    await report("storage-first", { previous, stored, cookie });
    await invoke("plugin:process|exit", { code: 7 });
  } else {
    await report("storage-second", { previous, stored, cookie });
    await invoke("plugin:process|exit", { code: 0 });
  }
}

async function restartChecks() {
  if (localStorage.getItem("lomerp-test-restart") === null) {
    localStorage.setItem("lomerp-test-restart", "1");
    await report("before-restart", true);
    await invoke("plugin:process|restart");
  } else {
    await report("after-restart", { globals: [typeof window.__LOM_SHELL__, typeof window.__LOM_SHELL_INTERNALS__] });
    await invoke("plugin:process|exit", { code: 0 });
  }
}

// The test replaces the program's folder meanwhile (as an update does), then lets the page restart.
async function updateRestartChecks() {
  if (localStorage.getItem("lomerp-test-update-restart") === null) {
    localStorage.setItem("lomerp-test-update-restart", "1");
    await report("before-update", true);
    while (!(await fetch(recorder + "/updated").then((r) => r.ok, () => false))) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await invoke("plugin:process|restart");
  } else {
    await report("after-update", true);
    await invoke("plugin:process|exit", { code: 0 });
  }
}

async function focusChecks() {
  const seen = [];
  const unlisten = await window.__LOM_SHELL__.window.onFocusChanged((message) => {
    seen.push({ event: message.event, payload: message.payload });
    report("focus", seen);
  });
  await report("focus-listening", true);
  window.stopFocus = unlisten;
}

async function notifyChecks() {
  await report("notify", {
    granted: await outcome(invoke("plugin:notification|is_permission_granted")),
    requested: await outcome(invoke("plugin:notification|request_permission")),
    sent: await outcome(invoke("plugin:notification|notify", {
      options: { title: "Actualizare LOM disponibilă", body: "Versiunea 1.3.4 este gata de instalat." },
    })),
    untitled: await outcome(invoke("plugin:notification|notify", { options: { body: "fără titlu" } })),
  });
}

// Closing the window: the page keeps a change (its "beforeunload" asks to stay)
// or lets it go, or stops answering at all, as the test's /step says.
async function closeChecks() {
  const loaded = String(Math.random());
  let keep = false;
  window.addEventListener("beforeunload", (event) => {
    if (!keep) return;
    event.preventDefault();
    event.returnValue = "";
  });
  window.addEventListener("mousedown", () => report("touched", true), { once: true });
  let done = "";
  for (;;) {
    const step = await fetch(recorder + "/step", { cache: "no-store" }).then((r) => r.text(), () => "");
    if (step && step !== done) {
      done = step;
      if (step.startsWith("keep")) keep = true;
      else if (step.startsWith("release")) keep = false;
      else if (step.startsWith("hang") || step.startsWith("busy")) {
        // Told while the page is already blocked (a synchronous call), so the test's close
        // request can never reach a page that still answers; a busy page answers again later.
        const told = new XMLHttpRequest();
        told.open("POST", recorder + "/report", false);
        try {
          told.send(JSON.stringify({ name: step, value: { loaded } }));
        } catch {
          // The recorder's answer carries no CORS headers; it was received all the same.
        }
        const until = step.startsWith("busy") ? performance.now() + 5000 : Infinity;
        while (performance.now() < until) {}
        continue;
      }
      await report(step, { loaded, keep });
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function benchChecks() {
  await firstPaint();
  await report("painted", { at: performance.now() });
}

async function main() {
  let mode = "none";
  try {
    mode = (await (await fetch(recorder + "/plan")).json()).mode;
  } catch (_) {
    // No recorder: a person looking at the page.
  }
  document.getElementById("status").textContent = "Verificări: " + mode;
  if (mode === "bridge") await bridgeChecks();
  else if (mode === "squat") await squatChecks();
  else if (mode === "storage") await storageChecks();
  else if (mode === "bench") await benchChecks();
  else if (mode === "restart") await restartChecks();
  else if (mode === "update-restart") await updateRestartChecks();
  else if (mode === "focus") await focusChecks();
  else if (mode === "notify") await notifyChecks();
  else if (mode === "navigation") await navigationChecks();
  else if (mode === "close") await closeChecks();
  else if (mode === "links") location.href = "http://127.0.0.1:" + location.port + "/links/";
  else if (mode === "screenshot") {
    document.getElementById("status").textContent = "Fereastra principală, deschisă de programul de test.";
    await firstPaint();
    await report("painted", true);
  }
}

main().catch((error) => report("page-error", String(error)));
