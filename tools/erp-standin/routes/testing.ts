import { accounts } from "../accounts/store";
import { heldAnswers, setAnswerHold } from "../answer-hold";
import { setAnswerOverride } from "../answer-override";
import { json, noContent } from "../http";
import { setOutageMode } from "../outage";
import { loggedRequests } from "../request-log";
import type { Router } from "../router";

/** Test-only endpoints: restore the seed, read what would have been sent by e-mail or SMS, which calls came in, an outage, a path's answer replaced, and its answers held back. */
export function registerTestingRoutes(router: Router): void {
  router
    .post("/__reset", (req) => {
      req.state.reset();
      return noContent();
    })
    .get("/__messages", (req) => {
      const items = accounts(req.state).outbox;
      return json({ items, count: items.length });
    })
    .get("/__requests", (req) => {
      const items = loggedRequests(req.state);
      return json({ items, count: items.length });
    })
    .post("/__outage", (req) => {
      setOutageMode(req.state, (req.body as { mode?: unknown } | null)?.mode);
      return noContent();
    })
    .post("/__answer", (req) => {
      setAnswerOverride(req.state, req.body);
      return noContent();
    })
    .post("/__hold", (req) => {
      setAnswerHold(req.state, req.body);
      return noContent();
    })
    .get("/__held", (req) => json({ waiting: heldAnswers(req.state) }));
}
