// Keeps about 80 bridge calls of every kind a page makes in flight every 250 ms,
// reloads and changes pages (in-app and whole) in the middle of calls, and tells
// the test what it saw (sendBeacon to the test's port, 1431) after every round.
(function () {
  "use strict";
  const REPORT = "http://127.0.0.1:1431/report";
  const PER_ROUND = 80;
  const ROUND_MS = 250;
  // A call of a page that still shows must be answered within this many of the page's own
  // rounds (which slow down with the machine): a page lives 15 rounds, so the calls of its
  // first rounds must all be answered before it goes.
  const OVERDUE_ROUNDS = 8;
  const internals = window.__LOM_SHELL_INTERNALS__;
  const load = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2, 10);
  const startedAt = Date.now();
  let made = 0;
  let answered = 0;
  let rounds = 0;
  let wrong = 0;
  const wrongSamples = [];
  const waiting = new Map(); // call number -> when it was made: { at, round }

  const refused = (command) => ({ ok: false, error: "Command " + command + " not allowed by ACL" });
  const anyAnswer = (answer) => answer.ok || typeof answer.error === "string";
  // Each kind: its call, and whether an answer is the one this very call gets.
  const kinds = [
    { cmd: () => ["plugin:app|version", {}], fits: (a) => a.ok && /^\d+\.\d+\.\d+/.test(a.value) },
    {
      cmd: (n) => ["plugin:path|join", { paths: ["stress", load, String(n)] }],
      fits: (a, n) => a.ok && a.value === "stress/" + load + "/" + n,
    },
    {
      cmd: () => ["plugin:event|listen", { event: "lom://stress", handler: internals.transformCallback(() => undefined) }],
      fits: (a) => a.ok && typeof a.value === "number",
      then: (a) => (a.ok ? ["plugin:event|unlisten", { event: "lom://stress", eventId: a.value }] : null),
    },
    { cmd: () => ["plugin:notification|is_permission_granted", {}], fits: (a) => a.ok && a.value === true },
    { cmd: (n) => ["plugin:notification|notify", { options: { title: "Încercare " + n } }], fits: anyAnswer },
    { cmd: () => ["pkcs11_discover", { modulePaths: [] }], fits: (a) => a.ok && Array.isArray(a.value) },
    {
      cmd: () => ["pkcs11_sign", { modulePath: "/nu/exista/modul.so", slotId: 0, pin: "0000", dataB64: "" }],
      fits: (a) => !a.ok && typeof a.error === "string",
    },
    { cmd: () => ["set_keep_awake", { enable: false }], fits: anyAnswer },
    { cmd: () => ["set_order_alarm", { playing: false }], fits: (a) => a.ok },
    { cmd: () => ["set_alarm_active", { active: false }], fits: (a) => a.ok },
    {
      cmd: () => ["plugin:window|set_title", { title: "x" }],
      fits: (a) => !a.ok && a.error === refused("plugin:window|set_title").error,
    },
  ];

  function call(command, args, fits) {
    const n = ++made;
    waiting.set(n, { at: Date.now(), round: rounds });
    const settle = (answer) => {
      waiting.delete(n);
      answered++;
      if (!fits(answer, n)) {
        wrong++;
        if (wrongSamples.length < 5) wrongSamples.push({ command, answer });
      }
      return answer;
    };
    return internals.invoke(command, args).then(
      (value) => settle({ ok: true, value }),
      (error) => settle({ ok: false, error }),
    );
  }

  function one(index) {
    const kind = kinds[index % kinds.length];
    const n = made + 1;
    const [command, args] = kind.cmd(n);
    const asked = call(command, args, (answer) => kind.fits(answer, n));
    if (kind.then) {
      asked.then((answer) => {
        const next = kind.then(answer);
        if (next) call(next[0], next[1], (a) => a.ok);
      });
    }
  }

  function report(final) {
    const now = Date.now();
    let overdue = 0;
    let oldest = 0;
    for (const { at, round } of waiting.values()) {
      oldest = Math.max(oldest, now - at);
      if (rounds - round >= OVERDUE_ROUNDS) overdue++;
    }
    const text = JSON.stringify({
      load, href: location.href, rounds, made, answered, waiting: waiting.size, overdue, oldest,
      wrong, wrongSamples, final, ms: now - startedAt,
    });
    navigator.sendBeacon(REPORT, text);
    document.getElementById("state").textContent = text;
  }

  function round() {
    rounds++;
    // Half the round's calls, then (now and then) a change of page, then the rest:
    // the change lands in the middle of calls in flight.
    for (let i = 0; i < PER_ROUND / 2; i++) one(rounds * PER_ROUND + i);
    let leaving = false;
    if (rounds % 15 === 0) {
      leaving = true;
      if ((rounds / 15) % 2 === 1) location.reload();
      else location.assign("/start?page=" + load + "-" + rounds);
    } else if (rounds % 4 === 0) {
      history.pushState({}, "", "/start?view=" + rounds);
    }
    for (let i = PER_ROUND / 2; i < PER_ROUND; i++) one(rounds * PER_ROUND + i);
    report(leaving);
    if (!leaving) setTimeout(round, ROUND_MS);
  }

  if (!internals) {
    navigator.sendBeacon(REPORT, JSON.stringify({ load, href: location.href, noBridge: true }));
    return;
  }
  report(false);
  setTimeout(round, ROUND_MS);
})();
