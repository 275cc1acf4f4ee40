"use client";

import { useId, useMemo, useState } from "react";
import type { Client } from "@/lib/api/clients";
import { inputClass, labelClass } from "./form-classes";

export function matchingClients(clients: readonly Client[], text: string): Client[] {
  const needle = text.trim().toLowerCase();
  if (!needle) return [...clients];
  return clients.filter((c) => [c.name, c.legal_name, c.cui].some((v) => (v ?? "").toLowerCase().includes(needle)));
}

const addressOf = (c: Client) => [c.address, c.city, c.county].filter((v) => v && v.trim()).join(", ");

/** "Client": a search over the given customers; typing clears the choice. */
export function CustomerPicker({
  clients,
  text,
  onType,
  onPick,
}: {
  clients: readonly Client[];
  text: string;
  onType: (text: string) => void;
  onPick: (client: Client) => void;
}) {
  const id = useId();
  const [open, setOpen] = useState(false);
  const found = useMemo(() => matchingClients(clients, text), [clients, text]);
  return (
    <div className="relative">
      <div className="flex items-center justify-between">
        <label htmlFor={id} className={labelClass}>
          Client
        </label>
        <a href="/clienti" target="_blank" rel="noopener noreferrer" className="text-xs font-medium text-indigo-700 hover:underline">
          + Client nou
        </a>
      </div>
      <input
        id={id}
        value={text}
        autoComplete="off"
        role="combobox"
        aria-expanded={open}
        aria-controls={`${id}-list`}
        placeholder="Cauta dupa denumire sau cui"
        onChange={(e) => {
          onType(e.target.value);
          setOpen(true);
        }}
        onFocus={() => setOpen(true)}
        onBlur={() => setTimeout(() => setOpen(false), 150)}
        className={inputClass}
      />
      {open ? (
        <div id={`${id}-list`} className="absolute z-30 mt-1 max-h-72 w-full min-w-[32rem] overflow-auto rounded-md border border-slate-200 bg-white shadow-lg">
          {found.length === 0 ? (
            <p className="px-3 py-2 text-sm text-slate-500">Niciun client găsit. Creează unul din meniul Clienți.</p>
          ) : (
            <table className="w-full text-left text-sm">
              <thead className="bg-slate-50 text-xs text-slate-500">
                <tr>
                  <th className="px-3 py-1.5 font-medium">Nume</th>
                  <th className="px-3 py-1.5 font-medium">Cod unic</th>
                  <th className="px-3 py-1.5 font-medium">Adresa</th>
                </tr>
              </thead>
              <tbody role="listbox" aria-label="Clienți">
                {found.map((c) => (
                  <tr
                    key={c.id}
                    role="option"
                    aria-selected={false}
                    onMouseDown={(e) => {
                      e.preventDefault();
                      onPick(c);
                      setOpen(false);
                    }}
                    className="cursor-pointer border-t border-slate-100 hover:bg-indigo-50"
                  >
                    <td className="px-3 py-1.5">{c.name}</td>
                    <td className="px-3 py-1.5 text-slate-600">{c.cui || c.tax_id || ""}</td>
                    <td className="px-3 py-1.5 text-slate-600">{addressOf(c)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      ) : null}
    </div>
  );
}
