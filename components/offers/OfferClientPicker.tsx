"use client";

import { useId, useMemo, useState } from "react";
import { UserPlus } from "lucide-react";
import { ClientFormModal } from "@/components/clients/ClientFormModal";
import { matchingClients } from "@/components/documents/CustomerPicker";
import { inputClass, labelClass } from "@/components/documents/form-classes";
import { SuggestionOption } from "@/components/ui/suggestion-option";
import type { Client } from "@/lib/api/clients";
import { useReadForm } from "@/lib/ui/use-read-form";

const MAX_HITS = 50;

/** "Client *": a search over the active customers; a customer added here joins the list and is chosen. */
export function OfferClientPicker({ clients, value, onChange }: { clients: readonly Client[]; value: Client | null; onChange: (client: Client | null) => void }) {
  const id = useId();
  const [text, setText] = useReadForm(value, () => value?.name ?? "");
  const [open, setOpen] = useState(false);
  const [adding, setAdding] = useState(false);
  const [added, setAdded] = useState<Client[]>([]);
  const all = useMemo(() => [...added.filter((a) => !clients.some((c) => c.id === a.id)), ...clients], [added, clients]);
  const hits = useMemo(() => matchingClients(all, text).slice(0, MAX_HITS), [all, text]);

  const pick = (client: Client) => {
    onChange(client);
    setText(client.name);
    setOpen(false);
  };

  return (
    <div className="relative">
      <label htmlFor={id} className={labelClass}>
        Client *
      </label>
      <div className="flex gap-2">
        <input
          id={id}
          value={text}
          role="combobox"
          aria-expanded={open}
          aria-controls={`${id}-list`}
          autoComplete="off"
          placeholder="Caută după nume sau CUI"
          onChange={(e) => {
            setText(e.target.value);
            if (value) onChange(null);
            setOpen(true);
          }}
          onFocus={() => setOpen(true)}
          onBlur={() => setTimeout(() => setOpen(false), 150)}
          className={inputClass}
        />
        <button
          type="button"
          onClick={() => setAdding(true)}
          title="Client nou"
          aria-label="Client nou"
          className="inline-flex shrink-0 items-center rounded-md border border-slate-300 bg-white px-2.5 text-slate-700 hover:bg-slate-50"
        >
          <UserPlus className="h-4 w-4" aria-hidden />
        </button>
      </div>
      {open ? (
        <div id={`${id}-list`} role="listbox" aria-label="Clienți" className="absolute z-30 mt-1 max-h-72 w-full overflow-auto rounded-md border border-slate-200 bg-white shadow-lg">
          {hits.length === 0 ? (
            <p className="px-3 py-2 text-sm text-slate-500">Niciun client găsit.</p>
          ) : (
            hits.map((c) => <SuggestionOption key={c.id} title={c.name} detail={`${c.cui || "—"} · ${c.city ?? ""}`} onChoose={() => pick(c)} />)
          )}
        </div>
      ) : null}
      <ClientFormModal
        isOpen={adding}
        onClose={() => setAdding(false)}
        onCreated={(client) => {
          setAdded((list) => [client, ...list]);
          pick(client);
          setAdding(false);
        }}
      />
    </div>
  );
}
