import { ownEntry } from "@/lib/format/own-key";

export interface OrderFacts {
  status: string;
  invoice_id?: number | null;
}

export const customerOrderStatusLabels: Record<string, string> = {
  draft: "Ciornă",
  confirmed: "Confirmată",
  delivered: "Livrată",
  invoiced: "Facturată",
  cancelled: "Anulată",
};

export const orderStatusLabel = (status: string) => ownEntry(customerOrderStatusLabels, status) ?? status;

export const canConfirm = (o: OrderFacts) => o.status === "draft";
export const canInvoice = (o: OrderFacts) => !o.invoice_id && o.status !== "cancelled";
export const canCancel = (o: OrderFacts) => o.status !== "cancelled";
