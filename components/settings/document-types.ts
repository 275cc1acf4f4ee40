import type { DocumentType } from "@/lib/api/series";

/** The kinds of numbered documents, in the page's order, with the texts shown when one has no series. */
export const documentTypeRows: { type: DocumentType; label: string; overviewFallback: string; dialogFallback: string }[] = [
  { type: "invoice", label: "Factură", overviewFallback: "—", dialogFallback: "implicit din serie factură" },
  { type: "proforma", label: "Proformă", overviewFallback: "—", dialogFallback: "implicit" },
  { type: "receipt", label: "Chitanță", overviewFallback: "—", dialogFallback: "implicit" },
  { type: "delivery_note", label: "Aviz", overviewFallback: "—", dialogFallback: "implicit" },
  { type: "offer", label: "Ofertă", overviewFallback: "OF-2026-0001", dialogFallback: "OF-2026-0001" },
  { type: "contract", label: "Contract", overviewFallback: "CTR-2026-0001", dialogFallback: "CTR-2026-0001" },
];
