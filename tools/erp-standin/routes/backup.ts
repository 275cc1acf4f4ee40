import { requireAuth, requireCompany } from "../accounts/store";
import { json } from "../http";
import type { Router } from "../router";
import { invoiceStore } from "./invoices";

// What a full local copy holds: the company's invoice PDFs and its main lists.
export function registerBackupRoutes(router: Router): void {
  router.get("/backup/manifest", (req) => {
    const company = requireCompany(requireAuth(req)).id;
    const invoices = invoiceStore(req.state).rows.filter((row) => row.company_id === company);
    return json({
      files: invoices.slice(0, 5).map((row) => ({ url: `/facturi/${row.id}/pdf`, name: `Factura ${row.document_number}.pdf` })),
      data_endpoints: ["/clienti", "/produse", "/facturi"],
    });
  });
}
