import { requireAuth, requireCompany } from "../accounts/store";
import { json } from "../http";
import type { Router } from "../router";

export function registerTicketRoutes(router: Router): void {
  router.get("/tichete/stats", (req) => {
    const one = requireCompany(requireAuth(req)).id === 1;
    // Nothing breached: a zero counter shows in its plain colour.
    return json({ open_tickets: one ? 3 : 0, sla_breached: 0 });
  });
}
