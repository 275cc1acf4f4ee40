"use client";

import type { ReactNode } from "react";
import { Loader2, Pencil, Plus, Trash2 } from "lucide-react";
import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { buttonClass, DialogActions, Field, inputClass } from "@/components/purchases/page-parts";
import { PanelDialog } from "@/components/ui/panel-dialog";
import type { GatedRead } from "@/components/ui/read-gate";
import { SearchField } from "@/components/ui/search-field";
import { writeAfterConfirm } from "@/components/ui/use-save-action";
import { parcelsApi } from "@/lib/api/agriculture";
import { useAuthStore } from "@/lib/auth/store";

export { buttonClass, inputClass };
export { cellClass, EmptyRow, Options } from "@/components/purchases/page-parts";

export const useCompanyId = () => useAuthStore((s) => s.selectedCompanyId) ?? null;

/** The active parcels a form picks from. */
export function useParcelPicker() {
  const companyId = useCompanyId();
  return useQuery({ queryKey: ["agri-parcels-picker", companyId], queryFn: () => parcelsApi.list({ active_only: true, limit: 300 }), staleTime: 300_000 });
}

/** A page title with its count ("1 parcelă", "3 parcele") and its add button. */
export function AgriPageHeader({
  title,
  subtitle,
  count,
  unit,
  addLabel = "Adaugă",
  onAdd,
  children,
}: {
  title: string;
  subtitle?: ReactNode;
  count?: number | null;
  unit?: [singular: string, plural: string];
  addLabel?: string;
  onAdd?: () => void;
  children?: ReactNode;
}) {
  return (
    <header className="flex flex-wrap items-end justify-between gap-3">
      <div>
        <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
        {count !== undefined && count !== null && unit ? (
          <p className="text-sm text-slate-600" data-testid="agri-count">
            {count} {count === 1 ? unit[0] : unit[1]}
          </p>
        ) : null}
        {subtitle ? <p className="text-sm text-slate-600">{subtitle}</p> : null}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        {children}
        {onAdd ? (
          <button type="button" className={buttonClass.primary} onClick={onAdd}>
            <Plus className="h-4 w-4" aria-hidden /> {addLabel}
          </button>
        ) : null}
      </div>
    </header>
  );
}

/** The list's search box, with a busy mark while the list refetches. */
export function AgriSearchBox({ value, onChange, placeholder, busy }: { value: string; onChange: (value: string) => void; placeholder: string; busy?: boolean }) {
  return (
    <div className="relative w-full max-w-md">
      <SearchField value={value} onChange={onChange} placeholder={placeholder} label={placeholder} className="relative block" />
      {busy ? <Loader2 className="absolute right-2 top-2.5 h-4 w-4 animate-spin text-slate-400" aria-label="Se încarcă" /> : null}
    </div>
  );
}

/** A titled dialog with a footer of buttons. */
export function AgriModal({
  title,
  onClose,
  footer,
  children,
  size = "lg",
  reads,
}: {
  title: string;
  onClose: () => void;
  footer?: ReactNode;
  children: ReactNode;
  size?: "md" | "lg" | "xl";
  reads?: readonly GatedRead[];
}) {
  return (
    <PanelDialog open onClose={onClose} title={title} footer={footer} size={size} reads={reads}>
      {children}
    </PanelDialog>
  );
}

export const AgriField = Field;

/** "Anulează" and "Salvează" under a form. */
export function SaveFooter({ onClose, onSave, disabled, label = "Salvează" }: { onClose: () => void; onSave: () => void; disabled?: boolean; label?: ReactNode }) {
  return (
    <DialogActions onCancel={onClose} onConfirm={onSave} disabled={disabled}>
      {label}
    </DialogActions>
  );
}


export function Spinner() {
  return <Loader2 className="h-5 w-5 animate-spin text-slate-400" aria-label="Se încarcă" />;
}

export async function refetch(queryClient: QueryClient, prefixes: string[]) {
  await Promise.all(prefixes.map((p) => queryClient.invalidateQueries({ queryKey: [p] })));
}

/** A record's field as the text of a form input. */
export const asText = (value: unknown) => (value === null || value === undefined ? "" : String(value));

/** The id of the picked item as the service gave it (a select holds it as text); none when nothing is picked. */
export function pickedId<T extends { id: number | string }>(items: T[] | undefined, value: string): T["id"] | null {
  if (!value) return null;
  return items?.find((item) => String(item.id) === value)?.id ?? value;
}

/** The options of a picker: a blank first choice, then each item by its id. */
export function PickerOptions<T extends { id: number | string }>({ items, blank = "—", label }: { items: T[] | undefined; blank?: string; label: (item: T) => string }) {
  return (
    <>
      <option value="">{blank}</option>
      {items?.map((item) => (
        <option key={item.id} value={String(item.id)}>
          {label(item)}
        </option>
      ))}
    </>
  );
}

/** A row's edit button and, while the record is active, its deactivate button. */
export function RowActions({ name, active = true, onEdit, onDeactivate, children }: { name: string; active?: boolean; onEdit: () => void; onDeactivate?: () => void; children?: ReactNode }) {
  return (
    <div className="flex justify-end gap-1">
      {children}
      <button type="button" className={buttonClass.icon} aria-label={`Editează ${name}`} title="Editează" onClick={onEdit}>
        <Pencil className="h-4 w-4" aria-hidden />
      </button>
      {active && onDeactivate ? (
        <button type="button" className={buttonClass.danger} aria-label={`Dezactivează ${name}`} title="Dezactivează" onClick={onDeactivate}>
          <Trash2 className="h-4 w-4" aria-hidden />
        </button>
      ) : null}
    </div>
  );
}

/** Deactivation after the confirmation, then the toast and the lists refetched. */
export function useDeactivate<T>(remove: (row: T) => Promise<unknown>, question: (row: T) => string, done: string, keys: string[]) {
  const queryClient = useQueryClient();
  return (row: T) => writeAfterConfirm(question(row), { danger: true, write: () => remove(row), done, queued: "dezactivarea", failure: "Ștergere eșuată.", refresh: () => refetch(queryClient, keys) });
}
