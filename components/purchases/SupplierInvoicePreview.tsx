"use client";

import { ownEntry } from "@/lib/format/own-key";
import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Download, PackageCheck, Receipt } from "lucide-react";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { ReadGate } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { errorText } from "@/lib/api/error-text";
import {
  supplierExpenseCategoryLabels,
  supplierInvoiceDestinationLabels,
  supplierInvoicesApi,
  type InvoiceParty,
  type SupplierExpenseCategory,
} from "@/lib/api/supplier-invoices";
import { warehousesApi } from "@/lib/api/warehouses";
import { formatMoney } from "@/lib/format/money";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { toNumber } from "@/lib/sales/exact";
import { previewTotal, supplierInvoicePdfName } from "@/lib/purchases/supplier-invoice";
import { buttonClass, Field, inputClass } from "./page-parts";

function PartyBox({ title, party }: { title: string; party: InvoiceParty }) {
  const place = [party.city, party.county].filter(Boolean).join(", ");
  return (
    <div className="rounded-lg border border-slate-200 p-3 text-sm">
      <p className="text-xs font-semibold uppercase text-slate-500">{title}</p>
      <p className="font-medium text-slate-900">{party.name}</p>
      <p className="text-slate-600">CUI: {party.cui}</p>
      {party.address ? <p className="text-slate-600">{party.address}</p> : null}
      {place ? <p className="text-slate-600">{place}</p> : null}
    </div>
  );
}

const destinationLabel = (d: string) => ownEntry(supplierInvoiceDestinationLabels, d) ?? null;

/** The received invoice read from its XML, its one classification and its paid mark. Every text is rendered as text. */
export function SupplierInvoicePreview({ invoiceId, onClose }: { invoiceId: number; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [step, setStep] = useState<"actions" | "expense" | "reception">("actions");
  const [category, setCategory] = useState<SupplierExpenseCategory>("altele");
  const [warehouseCode, setWarehouseCode] = useState("");
  const { saving, runSave } = useSaveAction();
  const preview = useQuery({ queryKey: ["supplier-invoice-preview", invoiceId], queryFn: () => supplierInvoicesApi.preview(invoiceId) });
  const warehouses = useQuery({ queryKey: ["gestiuni-picker"], queryFn: () => warehousesApi.list(), staleTime: 300_000, enabled: step === "reception" });
  const data = preview.data;

  const refetch = () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: ["facturi-furnizori"] }),
      queryClient.invalidateQueries({ queryKey: ["supplier-invoice-preview", invoiceId] }),
    ]);

  const classify = (body: Parameters<typeof supplierInvoicesApi.classify>[1]) =>
    runSave(async (done) => {
      const answer = await supplierInvoicesApi.classify(invoiceId, body);
      done(answer.destination === "reception" ? "Factură recepționată în stoc (NIR creat)." : "Factură înregistrată ca cheltuială.");
      setStep("actions");
      await Promise.all([refetch(), queryClient.invalidateQueries({ queryKey: ["nir"] }), queryClient.invalidateQueries({ queryKey: ["stoc-balante"] })]);
    }, "Clasificare eșuată.");

  const setPaid = (paid: boolean) =>
    runSave(async (done) => {
      await supplierInvoicesApi.update(invoiceId, { status: paid ? "paid" : "approved" });
      done(paid ? "Factură marcată achitată." : "Factură marcată neachitată.");
      await refetch();
    }, "Actualizare status eșuată.");

  const downloadPdf = () => {
    if (!data) return;
    void downloadAuthenticatedFile(supplierInvoicesApi.pdfPath(invoiceId), { download: true, filename: supplierInvoicePdfName(data.invoice_number) }).catch((error) =>
      toast.error(errorText(error, "Descărcare eșuată.")),
    );
  };

  const money = (value: string | number) => formatMoney(value, data?.currency);
  const classified = data ? destinationLabel(data.destination) : null;

  return (
    <PanelDialog open onClose={onClose} size="lg" title="Previzualizare factură furnizor" reads={[preview]} readFallback="Nu am putut încărca factura.">
      {!data ? null : (
        <div className="space-y-4">
          <div className="flex flex-wrap items-start justify-between gap-2">
            <div>
              <p className="text-lg font-semibold">Factură {data.invoice_number}</p>
              <p className="text-sm text-slate-600">
                Data {formatRoDate(data.invoice_date)}
                {data.due_date ? ` · Scadență ${formatRoDate(data.due_date)}` : ""}
              </p>
            </div>
            {classified ? <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs font-medium text-slate-700">{classified}</span> : null}
          </div>
          <div className="grid gap-3 md:grid-cols-2">
            <PartyBox title="Furnizor" party={data.supplier} />
            <PartyBox title="Cumpărător" party={data.buyer} />
          </div>
          {data.lines.length === 0 ? (
            <p className="rounded-lg bg-slate-50 p-3 text-sm text-slate-600">Detaliile liniilor nu sunt disponibile în XML. Totalurile sunt mai jos.</p>
          ) : (
            <div className="overflow-x-auto rounded-lg border border-slate-200">
              <table className="w-full text-left text-sm">
                <thead className="bg-slate-50 text-xs uppercase text-slate-500">
                  <tr>
                    {["Denumire", "Cant.", "UM", "Preț unit.", "Valoare"].map((h) => (
                      <th key={h} className="px-3 py-2 font-medium">
                        {h}
                      </th>
                    ))}
                  </tr>
                </thead>
                <tbody className="divide-y divide-slate-100">
                  {data.lines.map((l, i) => (
                    <tr key={i}>
                      <td className="px-3 py-1.5">{l.description}</td>
                      <td className="px-3 py-1.5">{Number(l.quantity)}</td>
                      <td className="px-3 py-1.5">{l.unit}</td>
                      <td className="px-3 py-1.5">{money(l.unit_price)}</td>
                      <td className="px-3 py-1.5">{money(l.line_amount)}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
          <div className="text-right text-sm">
            <p>Subtotal: {money(data.subtotal)}</p>
            <p>TVA: {money(data.vat_total)}</p>
            <p className="font-semibold">Total: {money(toNumber(previewTotal(data)))}</p>
          </div>

          <div className="border-t border-slate-200 pt-3">
            {classified ? (
              <div className="flex flex-wrap items-center gap-2">
                <span className="text-sm font-medium">{classified}</span>
                {data.status === "paid" ? (
                  <StatusBadge tone="emerald">Achitată</StatusBadge>
                ) : data.destination === "reception" ? (
                  <StatusBadge tone="blue">Recepționată</StatusBadge>
                ) : (
                  <StatusBadge tone="amber">Restantă</StatusBadge>
                )}
                <button type="button" className={buttonClass.secondary} disabled={saving} onClick={() => void setPaid(data.status !== "paid")}>
                  {data.status === "paid" ? "Marchează neachitată" : "Marchează achitată"}
                </button>
              </div>
            ) : step === "actions" ? (
              <div className="flex flex-wrap gap-2">
                <button type="button" className={buttonClass.secondary} onClick={downloadPdf}>
                  <Download className="h-4 w-4" aria-hidden /> Descarcă PDF
                </button>
                <button type="button" className={buttonClass.secondary} onClick={() => setStep("expense")}>
                  <Receipt className="h-4 w-4" aria-hidden /> Înregistrează cheltuială
                </button>
                <button type="button" className={buttonClass.primary} onClick={() => setStep("reception")}>
                  <PackageCheck className="h-4 w-4" aria-hidden /> Recepție în stoc (NIR)
                </button>
              </div>
            ) : step === "expense" ? (
              <div className="flex flex-wrap items-end gap-2">
                <Field label="Categorie cheltuială" className="min-w-56">
                  <select className={inputClass} value={category} onChange={(e) => setCategory(e.target.value as SupplierExpenseCategory)}>
                    {(Object.keys(supplierExpenseCategoryLabels) as SupplierExpenseCategory[]).map((k) => (
                      <option key={k} value={k}>
                        {supplierExpenseCategoryLabels[k]}
                      </option>
                    ))}
                  </select>
                </Field>
                <button type="button" className={buttonClass.secondary} onClick={() => setStep("actions")}>
                  Înapoi
                </button>
                <button type="button" className={buttonClass.primary} disabled={saving} onClick={() => void classify({ destination: "expense", category })}>
                  Confirmă cheltuială
                </button>
              </div>
            ) : (
              // Without the warehouses the reception could only be booked without one: no stock would come in.
              <ReadGate
                reads={[warehouses]}
                exit={
                  <button type="button" className={buttonClass.secondary} onClick={() => setStep("actions")}>
                    Înapoi
                  </button>
                }
              >
                <div className="flex flex-wrap items-end gap-2">
                  <Field label="Gestiune destinație (pentru intrare în stoc)" className="min-w-64">
                    <select className={inputClass} value={warehouseCode} onChange={(e) => setWarehouseCode(e.target.value)}>
                      <option value="">— Fără gestiune (doar document) —</option>
                      {(warehouses.data ?? [])
                        .filter((w) => w.is_active)
                        .map((w) => (
                          <option key={w.id} value={w.code}>
                            {w.name} ({w.code})
                          </option>
                        ))}
                    </select>
                  </Field>
                  <button type="button" className={buttonClass.secondary} onClick={() => setStep("actions")}>
                    Înapoi
                  </button>
                  <button
                    type="button"
                    className={buttonClass.primary}
                    disabled={saving}
                    onClick={() => void classify(warehouseCode ? { destination: "reception", warehouse_code: warehouseCode } : { destination: "reception" })}
                  >
                    Confirmă recepția
                  </button>
                </div>
              </ReadGate>
            )}
          </div>
        </div>
      )}
    </PanelDialog>
  );
}
