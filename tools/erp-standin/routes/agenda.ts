import { requireAuth, requireCompany } from "../accounts/store";
import { json } from "../http";
import type { Router } from "../router";

function isoDaysFromToday(days: number): string {
  const d = new Date();
  d.setDate(d.getDate() + days);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

// Company 1's open cards: one overdue, one pinned, one on no board.
function myCards(company: number) {
  if (company !== 1) return [];
  return [
    { id: 1, title: "Sună la Beta Servicii pentru plata restantă", priority: "urgent", is_pinned: true, due_date: isoDaysFromToday(-2), board_id: 1 },
    { id: 2, title: "Pregătește oferta pentru Alfa Distribution", priority: "high", is_pinned: false, due_date: isoDaysFromToday(3), board_id: 1 },
    { id: 3, title: "Verifică stocul de ciment", priority: "medium", is_pinned: false, due_date: null, board_id: 2 },
    { id: 4, title: "Trimite contractul semnat", priority: "", is_pinned: false, due_date: isoDaysFromToday(10), board_id: null },
  ];
}

export function registerAgendaRoutes(router: Router): void {
  router.get("/agenda/my-cards", (req) => {
    const company = requireCompany(requireAuth(req)).id;
    const scope = req.query.get("scope") ?? "open";
    return json(scope === "open" || scope === "all" ? myCards(company) : []);
  });
}
