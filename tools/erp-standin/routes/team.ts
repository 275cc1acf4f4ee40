import { accounts, requireAuth, requireCompany } from "../accounts/store";
import { json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";

/** The selected company's members. */
export function companyMembers(req: StandinRequest): { user_id: number; full_name: string; email: string }[] {
  const company = requireCompany(requireAuth(req)).id;
  const db = accounts(req.state);
  return db.memberships
    .filter((m) => m.company_id === company)
    .map((m) => db.users.find((u) => u.id === m.user_id))
    .filter((u) => u !== undefined)
    .map((u) => ({ user_id: u.id, full_name: u.full_name, email: u.email }));
}

export function registerTeamRoutes(router: Router): void {
  router.get("/team/members", (req): Reply => json(companyMembers(req)));
}
