import { requireAuth, requireCompany } from "../accounts/store";
import { json } from "../http";
import type { Router } from "../router";

const STAGES: [string, string, number, number][] = [
  ["lead", "Lead", 2, 12000],
  ["qualified", "Calificat", 1, 9800],
  ["proposal", "Propunere", 1, 22000],
  ["negotiation", "Negociere", 1, 18000],
  ["won", "Câștigat", 2, 31000],
  ["lost", "Pierdut", 1, 7000],
];

export function registerOpportunityRoutes(router: Router): void {
  router.get("/oportunitati/pipeline-summary", (req) => {
    const company = requireCompany(requireAuth(req)).id;
    return json(STAGES.map(([stage, label, count, value]) => ({ stage, label, count: company === 1 ? count : 0, total_value: (company === 1 ? value : 0).toFixed(2) })));
  });
}
