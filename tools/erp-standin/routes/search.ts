import { requireAuth, requireCompany } from "../accounts/store";
import { json, type StandinRequest } from "../http";
import type { Router } from "../router";
import { clientsOfCompany } from "./clients";
import { invoiceStore } from "./invoices";
import { activeProductsOfCompany } from "./products";

// The palette's global search over the company's own records: customers, invoices and products.
const PER_KIND = 5;
const MIN_QUERY = 2;

type Hit = { label: string; type: string; sublabel: string | null; href: string };

function matches(q: string, ...fields: Array<string | null | undefined>): boolean {
  return fields.some((f) => (f ?? "").toLowerCase().includes(q));
}

function search(req: StandinRequest): Hit[] {
  const company = requireCompany(requireAuth(req)).id;
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  if (q.length < MIN_QUERY) return [];
  const clients = clientsOfCompany(req)
    .filter((c) => c.is_active && matches(q, c.name, c.legal_name, c.cui, c.tax_id))
    .slice(0, PER_KIND)
    .map((c) => ({ label: c.name, type: "Client", sublabel: c.cui || c.tax_id || c.city || null, href: `/clienti?q=${encodeURIComponent(c.name)}` }));
  const invoices = invoiceStore(req.state)
    .rows.filter((r) => r.company_id === company && r.document_type === "invoice" && matches(q, r.document_number, r.client_name))
    .slice(0, PER_KIND)
    .map((r) => ({ label: r.document_number, type: "Factură", sublabel: `${r.client_name} · ${r.total} ${r.currency}`, href: `/facturi?highlight=${r.id}` }));
  const products = activeProductsOfCompany(req)
    .filter((p) => matches(q, p.name, p.code))
    .slice(0, PER_KIND)
    .map((p) => ({ label: p.name, type: "Produs", sublabel: p.code, href: `/produse-servicii?q=${encodeURIComponent(p.name)}` }));
  return [...clients, ...invoices, ...products];
}

export function registerSearchRoutes(router: Router): void {
  router.get("/search", (req) => json(search(req)));
}
