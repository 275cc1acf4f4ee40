"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Trash2, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, hintClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import type { Client } from "@/lib/api/clients";
import {
  OFFER_CURRENCIES,
  activeOfferTemplatesQueryKey,
  offerTemplatesApi,
  offersApi,
  offersQueryKey,
  type OfferCurrency,
  type OfferCreate,
} from "@/lib/api/offers";
import { COMPANY_SETTINGS_STALE_MS, companySettingsCalls, companySettingsQueryKey, defaultInvoicingSettings } from "@/lib/api/settings";
import { money2, numberOrZero, offerLineTotal, offerTotals } from "@/lib/offers/offer-totals";
import { OfferClientPicker } from "./OfferClientPicker";
import { useSaveAction } from "@/components/ui/use-save-action";
import { ReadGate, type GatedRead } from "@/components/ui/read-gate";

interface Line {
  key: number;
  name: string;
  description: string;
  unit: string;
  quantity: string;
  unit_price: string;
  vat_rate: string;
}

let nextKey = 1;
const newLine = (): Line => ({ key: nextKey++, name: "", description: "", unit: "buc", quantity: "1", unit_price: "0", vat_rate: "19" });

/** The request body of a new offer; empty optional fields are left out. */
export function newOfferBody(fields: { client: Client; title: string; validUntil: string; currency: OfferCurrency; templateId: string; lines: readonly Line[] }): OfferCreate {
  const body: OfferCreate = {
    client_id: fields.client.id,
    title: fields.title.trim(),
    currency: fields.currency,
    notes: "",
    items: fields.lines.map((l) => ({
      name: l.name.trim(),
      description: l.description,
      unit: l.unit,
      quantity: numberOrZero(l.quantity),
      unit_price: numberOrZero(l.unit_price),
      vat_rate: numberOrZero(l.vat_rate),
    })),
    status: "sent",
  };
  if (fields.validUntil) body.valid_until = fields.validUntil;
  if (fields.templateId) body.template_id = Number(fields.templateId);
  return body;
}

export function NewOfferForm({ clients: clientsRead, onClose }: { clients: GatedRead & { data?: { items: Client[] } }; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [templateId, setTemplateId] = useState("");
  const [client, setClient] = useState<Client | null>(null);
  const [title, setTitle] = useState("");
  const [validUntil, setValidUntil] = useState("");
  const [currency, setCurrency] = useState<OfferCurrency>("RON");
  const [lines, setLines] = useState<Line[]>(() => [newLine()]);
  const { saving, runSave: runSaving } = useSaveAction();

  const templates = useQuery({ queryKey: activeOfferTemplatesQueryKey, queryFn: () => offerTemplatesApi.list({ active_only: true }) });
  const settings = useQuery({ queryKey: companySettingsQueryKey, queryFn: () => companySettingsCalls.getSettings(), staleTime: COMPANY_SETTINGS_STALE_MS });
  const vatRates = settings.data?.invoicing?.vat_rates?.length ? settings.data.invoicing.vat_rates : defaultInvoicingSettings.vat_rates;
  const templateList = templates.data ?? [];
  const clients = clientsRead.data?.items ?? [];
  const totals = offerTotals(lines);

  const setLine = (key: number, patch: Partial<Line>) => setLines((all) => all.map((l) => (l.key === key ? { ...l, ...patch } : l)));

  const save = async () => {
    if (!client) return void toast.error("Selectează un client.");
    if (lines.length === 0 || lines.some((l) => !l.name.trim())) return void toast.error("Adaugă cel puțin o linie cu nume produs/serviciu.");
    await runSaving(async (done) => {
      const offer = await offersApi.create(newOfferBody({ client, title, validUntil, currency, templateId, lines }));
      done(`Ofertă ${offer.number} creată.`);
      await queryClient.invalidateQueries({ queryKey: offersQueryKey });
      onClose();
    }, "Eroare la creare.");
  };

  const cell = "px-1 py-1";
  return (
    <section aria-label="Ofertă nouă" className="space-y-4 rounded-xl border border-slate-200 bg-white p-4">
      <div className="flex items-center justify-between">
        <h2 className="text-lg font-semibold text-slate-900">Ofertă nouă</h2>
        <button type="button" onClick={onClose} aria-label="Închide" className="rounded p-1 text-slate-500 hover:bg-slate-100">
          <X className="h-4 w-4" aria-hidden />
        </button>
      </div>
      <ReadGate
        reads={[templates, settings, clientsRead]}
        exit={
          <button type="button" onClick={onClose} className={secondaryButton}>
            Renunță
          </button>
        }
      >
        <div>
          <label className={labelClass} htmlFor="offer-template">
            Alege șablon (opțional)
          </label>
          <select id="offer-template" value={templateId} onChange={(e) => setTemplateId(e.target.value)} className={inputClass}>
            <option value="">— Gol (fără șablon) —</option>
            {templateList.map((t) => (
              <option key={t.id} value={t.id}>
                {t.name}
                {t.is_default ? " (default)" : ""}
              </option>
            ))}
          </select>
          <p className={hintClass}>
            Fără șablon oferta pornește goală; un șablon pre-completează titlul, subtitlul, conținutul, header-ul și footer-ul.
            {templates.isSuccess && templateList.length === 0 ? " Nu există șabloane încă — adaugă din «Oferte → Șabloane»." : ""}
          </p>
        </div>
        <div className="grid gap-3 md:grid-cols-2">
          <OfferClientPicker clients={clients} value={client} onChange={setClient} />
          <div>
            <label className={labelClass} htmlFor="offer-title">
              Titlu (opțional)
            </label>
            <input id="offer-title" value={title} onChange={(e) => setTitle(e.target.value)} placeholder="Ex: Servicii web 2026" className={inputClass} />
          </div>
          <div>
            <label className={labelClass} htmlFor="offer-valid">
              Valabilă până
            </label>
            <input id="offer-valid" type="date" value={validUntil} onChange={(e) => setValidUntil(e.target.value)} className={inputClass} />
          </div>
          <div>
            <label className={labelClass} htmlFor="offer-currency">
              Monedă
            </label>
            <select id="offer-currency" value={currency} onChange={(e) => setCurrency(e.target.value as OfferCurrency)} className={inputClass}>
              {OFFER_CURRENCIES.map((c) => (
                <option key={c}>{c}</option>
              ))}
            </select>
          </div>
        </div>

        <div>
          <h3 className="mb-1 text-sm font-semibold text-slate-800">Articole</h3>
          <div className="overflow-x-auto">
            <table className="w-full min-w-[640px] text-sm">
              <thead className="text-left text-xs text-slate-500">
                <tr>
                  <th className="px-1 font-medium">Nume *</th>
                  <th className="w-20 px-1 font-medium">UM</th>
                  <th className="w-24 px-1 font-medium">Cantitate</th>
                  <th className="w-28 px-1 font-medium">Preț unit.</th>
                  <th className="w-24 px-1 font-medium">TVA %</th>
                  <th className="w-28 px-1 text-right font-medium">Total</th>
                  <th className="w-8" />
                </tr>
              </thead>
              <tbody>
                {lines.map((line, i) => (
                  <tr key={line.key}>
                    <td className={cell}>
                      <input aria-label={`Nume rândul ${i + 1}`} value={line.name} onChange={(e) => setLine(line.key, { name: e.target.value })} className={inputClass} />
                    </td>
                    <td className={cell}>
                      <input aria-label={`UM rândul ${i + 1}`} value={line.unit} onChange={(e) => setLine(line.key, { unit: e.target.value })} className={inputClass} />
                    </td>
                    <td className={cell}>
                      <input aria-label={`Cantitate rândul ${i + 1}`} inputMode="decimal" value={line.quantity} onChange={(e) => setLine(line.key, { quantity: e.target.value })} className={inputClass} />
                    </td>
                    <td className={cell}>
                      <input aria-label={`Preț rândul ${i + 1}`} inputMode="decimal" value={line.unit_price} onChange={(e) => setLine(line.key, { unit_price: e.target.value })} className={inputClass} />
                    </td>
                    <td className={cell}>
                      <input aria-label={`TVA rândul ${i + 1}`} list="offer-vat-rates" inputMode="decimal" value={line.vat_rate} onChange={(e) => setLine(line.key, { vat_rate: e.target.value })} className={inputClass} />
                    </td>
                    <td className={`${cell} text-right tabular-nums`}>{money2(offerLineTotal(line))}</td>
                    <td className={cell}>
                      {lines.length > 1 ? (
                        <button type="button" aria-label={`Șterge rândul ${i + 1}`} onClick={() => setLines((all) => all.filter((l) => l.key !== line.key))} className="rounded p-1 text-slate-500 hover:bg-red-50 hover:text-red-700">
                          <Trash2 className="h-4 w-4" aria-hidden />
                        </button>
                      ) : null}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
            <datalist id="offer-vat-rates">
              {vatRates.map((r) => (
                <option key={r} value={r} />
              ))}
            </datalist>
          </div>
          <button type="button" onClick={() => setLines((all) => [...all, newLine()])} className={`${secondaryButton} mt-2`}>
            <Plus className="h-4 w-4" aria-hidden /> Adaugă linie
          </button>
        </div>

        <dl className="ml-auto grid w-full max-w-xs grid-cols-2 gap-1 text-sm">
          <dt className="text-slate-600">Subtotal</dt>
          <dd className="text-right tabular-nums">{money2(totals.subtotal, currency)}</dd>
          <dt className="text-slate-600">TVA</dt>
          <dd className="text-right tabular-nums">{money2(totals.vat, currency)}</dd>
          <dt className="font-semibold text-slate-900">Total</dt>
          <dd className="text-right font-semibold tabular-nums">{money2(totals.total, currency)}</dd>
        </dl>

        <div className="flex justify-end gap-2">
          <button type="button" onClick={onClose} className={secondaryButton}>
            Renunță
          </button>
          <button type="button" onClick={() => void save()} disabled={saving} className={primaryButton}>
            Salvează ofertă
          </button>
        </div>
      </ReadGate>
    </section>
  );
}
