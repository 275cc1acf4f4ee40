import { accounts } from "../accounts/store";
import { json, noContent } from "../http";
import type { Router } from "../router";

/** Test-only endpoints: restore the seed, read what would have been sent by e-mail or SMS. */
export function registerTestingRoutes(router: Router): void {
  router
    .post("/__reset", (req) => {
      req.state.reset();
      return noContent();
    })
    .get("/__messages", (req) => {
      const items = accounts(req.state).outbox;
      return json({ items, count: items.length });
    });
}
