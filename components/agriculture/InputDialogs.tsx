"use client";

import { useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Star } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { useSaveAction } from "@/components/ui/use-save-action";
import { agriInputsApi, type AgriInput } from "@/lib/api/agriculture";
import { supplierItems, suppliersApi } from "@/lib/api/suppliers";
import { formatQty, formatRon, numberOrNull } from "@/lib/agriculture/display";
import {
  fertilizerTypes,
  formulations,
  fuelTypes,
  inputCategories,
  micronutrients,
  movementTypes,
  pesticideTypes,
  physicalForms,
  seedClasses,
  seedingRateText,
  withMicro,
} from "@/lib/agriculture/inputs";
import { AgriField, AgriModal, asText, cellClass, EmptyRow, inputClass, Options, pickedId, PickerOptions, refetch, SaveFooter } from "./kit";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { INPUT_KEYS } from "./query-keys";
import { useReadForm } from "@/lib/ui/use-read-form";

const qty3 = (v: number | null | undefined) => formatQty(v, 3);

type Draft = Partial<AgriInput> & { stock_qty?: number };

const TEXT_FIELDS: Record<string, Array<[keyof AgriInput, string, string?]>> = {
  seed: [
    ["variety", "Soi/hibrid"],
    ["seed_treatment", "Tratament sămânță"],
  ],
  pesticide: [
    ["active_substance", "Substanță activă"],
    ["active_concentration", "Concentrație (g/l sau %)"],
    ["target_pest", "Țintă (buruieni/dăunători/boli)"],
    ["registration_no", "Nr. omologare"],
  ],
};
const NUMBER_FIELDS: Record<string, Array<[keyof AgriInput, string]>> = {
  seed: [
    ["germination_pct", "Germinație %"],
    ["purity_pct", "Puritate %"],
    ["moisture_pct", "Umiditate %"],
    ["tgw_g", "MMB / TGW (g)"],
  ],
  fertilizer: [
    ["organic_matter_pct", "Materie organică %"],
    ["n_pct", "Azot N %"],
    ["p_pct", "Fosfor P₂O₅ %"],
    ["k_pct", "Potasiu K₂O %"],
    ["s_pct", "Sulf S %"],
    ["ca_pct", "Calciu Ca %"],
    ["mg_pct", "Magneziu Mg %"],
  ],
  pesticide: [
    ["dose_rate", "Doză /ha"],
    ["max_applications", "Nr. max tratamente/sezon"],
    ["buffer_zone_m", "Zonă tampon apă (m)"],
    ["phi_days", "Timp pauză PHI (zile)"],
    ["rei_hours", "Reintrare REI (ore)"],
  ],
};

function SeedingCalculator({ tgw, germination }: { tgw: number | null | undefined; germination: number | null | undefined }) {
  const [plants, setPlants] = useState("");
  return (
    <div className="rounded-lg border border-emerald-200 bg-emerald-50 p-3 sm:col-span-2">
      <p className="text-sm font-semibold">Calculator normă de semănat</p>
      <div className="mt-2 flex flex-wrap items-end gap-3">
        <AgriField label="Plante țintă / m²">
          <input className={`${inputClass} w-32`} type="number" value={plants} onChange={(e) => setPlants(e.target.value)} />
        </AgriField>
        <p className="text-sm font-medium" data-testid="seeding-rate">
          {seedingRateText(numberOrNull(plants), tgw ?? null, germination ?? null)}
        </p>
      </div>
    </div>
  );
}

export function InputDialog({ input, onClose }: { input: AgriInput | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const [draft, setDraft] = useReadForm(input, (): Draft => input ? { ...input, spec: { ...(input.spec ?? {}), micro: { ...(input.spec?.micro ?? {}) } } } : { name: "", category: "other", unit: "kg", spec: {} });
  const put = (key: keyof Draft, value: unknown) => setDraft((d) => ({ ...d, [key]: value }));
  const text = (key: keyof AgriInput, label: string, placeholder?: string) => (
    <AgriField key={key} label={label}>
      <input className={inputClass} placeholder={placeholder} value={asText(draft[key])} onChange={(e) => put(key, e.target.value)} />
    </AgriField>
  );
  const num = (key: keyof Draft, label: string, step = "any") => (
    <AgriField key={key} label={label}>
      <input className={inputClass} type="number" step={step} value={asText(draft[key])} onChange={(e) => put(key, numberOrNull(e.target.value))} />
    </AgriField>
  );
  const select = (key: keyof AgriInput, label: string, labels: Record<string, string>) => (
    <AgriField key={key} label={label}>
      <select className={inputClass} value={asText(draft[key])} onChange={(e) => put(key, e.target.value || null)}>
        <option value="">—</option>
        <Options labels={labels} />
      </select>
    </AgriField>
  );
  const category = draft.category ?? "other";
  const liquid = draft.physical_form === "liquid" || draft.physical_form === "suspension" || category === "fuel";
  const save = () =>
    runSave(async (done) => {
      const { id: _id, low_stock: _l, is_active: _a, ...body } = draft as AgriInput;
      if (input) {
        const { stock_qty: _s, ...rest } = body;
        await agriInputsApi.update(input.id, rest);
      } else await agriInputsApi.create({ ...body, stock_qty: draft.stock_qty ?? 0 });
      done(input ? "Input actualizat." : "Input adăugat.");
      await refetch(queryClient, INPUT_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={input ? "Editează input" : "Input nou"} onClose={onClose} size="xl" footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !draft.name?.trim()} />}>
      <div className="grid gap-3 sm:grid-cols-3">
        {text("name", "Nume *")}
        <AgriField label="Categorie">
          <select className={inputClass} value={category} onChange={(e) => put("category", e.target.value)}>
            <Options labels={inputCategories} />
          </select>
        </AgriField>
        {text("unit", "Unitate", "kg, l, sac...")}
        {num("unit_cost", "Cost unitar (RON)", "0.01")}
        {input ? null : num("stock_qty", "Stoc inițial", "0.001")}
        {num("min_stock", "Stoc minim (alertă)", "0.001")}
      </div>
      <h3 className="mt-4 text-sm font-semibold">Specificații & calitate</h3>
      <div className="mt-2 grid gap-3 sm:grid-cols-3">
        <div className="sm:col-span-3">
          <span className="mb-1 block text-xs font-medium text-slate-600">Rating calitate/experiență</span>
          <div className="flex gap-1">
            {[1, 2, 3, 4, 5].map((n) => (
              <button key={n} type="button" aria-label={`Rating ${n}`} onClick={() => put("rating", draft.rating === n ? null : n)}>
                <Star className={`h-5 w-5 ${(draft.rating ?? 0) >= n ? "fill-amber-400 text-amber-400" : "text-slate-300"}`} aria-hidden />
              </button>
            ))}
          </div>
        </div>
        {text("brand", "Marcă/producător")}
        {text("batch_lot", "Lot")}
        <AgriField label="Expirare">
          <input className={inputClass} type="date" value={asText(draft.expiry_date)} onChange={(e) => put("expiry_date", e.target.value || null)} />
        </AgriField>
        {text("storage_location", "Loc depozitare", "magazie, depozit...")}
        {select("physical_form", "Formă fizică", physicalForms)}
        {liquid ? num("density_kg_per_l", "Densitate (kg/l)") : null}
        {category === "seed" ? select("seed_class", "Categorie biologică", seedClasses) : null}
        {category === "fertilizer" ? select("fertilizer_type", "Tip îngrășământ", fertilizerTypes) : null}
        {category === "pesticide" ? select("pesticide_type", "Tip produs", pesticideTypes) : null}
        {category === "pesticide" ? select("formulation_type", "Tip formulare", Object.fromEntries(formulations.map((f) => [f, f]))) : null}
        {category === "fuel" ? select("fuel_type", "Tip combustibil", fuelTypes) : null}
        {(ownEntry(TEXT_FIELDS, category) ?? []).map(([key, label]) => text(key, label))}
        {(ownEntry(NUMBER_FIELDS, category) ?? []).map(([key, label]) => num(key, label))}
        {category === "fertilizer" ? (
          <fieldset className="sm:col-span-3">
            <legend className="mb-1 text-xs font-medium text-slate-600">Micronutrienți (%)</legend>
            <div className="grid gap-2 sm:grid-cols-6">
              {Object.entries(micronutrients).map(([key, label]) => (
                <AgriField key={key} label={label}>
                  <input
                    className={inputClass}
                    type="number"
                    step="any"
                    value={asText(draft.spec?.micro?.[key])}
                    onChange={(e) => setDraft((d) => ({ ...d, spec: { ...(d.spec ?? {}), micro: withMicro(d.spec?.micro, key, e.target.value) } }))}
                  />
                </AgriField>
              ))}
            </div>
          </fieldset>
        ) : null}
        {category === "seed" ? <SeedingCalculator tgw={draft.tgw_g} germination={draft.germination_pct} /> : null}
      </div>
    </AgriModal>
  );
}

export function ReceiptDialog({ input, onClose }: { input: AgriInput; onClose: () => void }) {
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const suppliers = useQuery({ queryKey: ["suppliers-picker-agri"], queryFn: () => suppliersApi.list() });
  const [form, setForm] = useReadForm(input, () => ({ quantity: "", unit_cost: asText(input.unit_cost), supplier_id: asText(input.supplier_id), document_ref: "", batch_lot: "", expiry_date: "", date: "", note: "" }));
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const quantity = numberOrNull(form.quantity);
  const save = () =>
    runSave(async (done) => {
      await agriInputsApi.receive(input.id, {
        quantity: quantity ?? 0,
        unit_cost: numberOrNull(form.unit_cost),
        supplier_id: pickedId(supplierItems(suppliers.data), form.supplier_id),
        document_ref: form.document_ref,
        batch_lot: form.batch_lot,
        expiry_date: form.expiry_date || null,
        date: form.date || null,
        note: form.note,
      });
      done("Recepție înregistrată.");
      await refetch(queryClient, INPUT_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={`Recepție — ${input.name}`} onClose={onClose} reads={[suppliers]} footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !quantity || quantity <= 0} label=" Înregistrează" />}>
      <p className="mb-3 text-sm text-slate-600">Intrarea crește stocul și recalculează costul mediu ponderat. Apare în jurnalul inputului.</p>
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label={`Cantitate * (${input.unit})`}>
          <input className={inputClass} type="number" step="0.001" value={form.quantity} onChange={set("quantity")} />
        </AgriField>
        <AgriField label="Preț unitar (RON)">
          <input className={inputClass} type="number" step="0.01" value={form.unit_cost} onChange={set("unit_cost")} />
        </AgriField>
        <AgriField label="Furnizor">
          <select className={inputClass} value={form.supplier_id} onChange={set("supplier_id")}>
            <PickerOptions items={supplierItems(suppliers.data)} blank="— Niciunul —" label={(s) => s.name} />
          </select>
        </AgriField>
        <AgriField label="Nr. document (factură/aviz)">
          <input className={inputClass} value={form.document_ref} onChange={set("document_ref")} />
        </AgriField>
        <AgriField label="Lot">
          <input className={inputClass} value={form.batch_lot} onChange={set("batch_lot")} />
        </AgriField>
        <AgriField label="Expirare lot">
          <input className={inputClass} type="date" value={form.expiry_date} onChange={set("expiry_date")} />
        </AgriField>
        <AgriField label="Data recepției">
          <input className={inputClass} type="date" value={form.date} onChange={set("date")} />
        </AgriField>
        <AgriField label="Notă">
          <input className={inputClass} value={form.note} onChange={set("note")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

export function JournalDialog({ input, onClose }: { input: AgriInput; onClose: () => void }) {
  // Its own paging: the list page's address keeps the list's.
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(25);
  const offset = (page - 1) * perPage;
  const journal = useQuery({ queryKey: ["agri-input-journal", input.id, page, perPage], queryFn: () => agriInputsApi.journal(input.id, { limit: perPage, offset }), placeholderData: keepPreviousData });
  const rows = journal.data?.items ?? [];
  return (
    <AgriModal title={`Jurnal — ${input.name}`} onClose={onClose} size="xl">
      <p className="mb-3 text-sm">
        Sold curent: {qty3(input.stock_qty)} {input.unit} · CMP {formatRon(input.unit_cost)}/{input.unit}
      </p>
      {failedRead(journal) ? (
        <ReadFailure error={journal.error} onRetry={() => journal.refetch()} />
      ) : journal.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : (
        <ListTable headers={["Data", "Tip", "Cantitate", "Sold după", "Cost unit.", "Valoare", "Detalii"]}>
          {rows.length === 0 ? (
            <EmptyRow span={7}>Nicio mișcare înregistrată.</EmptyRow>
          ) : (
            rows.map((m) => (
              <tr key={m.id} data-testid="journal-row">
                <td className={cellClass}>{new Date(m.time).toLocaleDateString("ro-RO")}</td>
                <td className={cellClass}>{ownEntry(movementTypes, m.movement_type) ?? m.movement_type}</td>
                <td className={`${cellClass} ${m.delta >= 0 ? "text-emerald-700" : "text-red-700"}`}>
                  {m.delta >= 0 ? "+" : ""}
                  {qty3(m.delta)} {input.unit}
                </td>
                <td className={cellClass}>{qty3(m.balance_after)}</td>
                <td className={cellClass}>{formatRon(m.unit_cost)}</td>
                <td className={cellClass}>{formatRon(m.total_value)}</td>
                <td className={cellClass}>
                  {[m.document_ref && `doc. ${m.document_ref}`, m.batch_lot && `lot ${m.batch_lot}`, m.parcel_name && `parcelă ${m.parcel_name}`, m.note].filter(Boolean).join(" · ") || "—"}
                </td>
              </tr>
            ))
          )}
        </ListTable>
      )}
      <Pagination page={page} perPage={perPage} total={journal.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
    </AgriModal>
  );
}

/** The name with its rating star, in the table's row and in the narrow screen's card. */
