"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import { useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { inputClass, labelClass, secondaryButton } from "@/components/documents/form-classes";
import { clientsPickerQueryKey, type Client } from "@/lib/api/clients";
import type { ListResponse } from "@/lib/api/types";

const ClientFormModal = dynamic(() => import("@/components/clients/ClientFormModal").then((m) => m.ClientFormModal), { ssr: false });

/** "Client *": the customers of the picker and "Client nou", whose new customer goes on top and is selected. */
export function ClientSelect({ id, clients, value, onChange }: { id: string; clients: Client[]; value: string; onChange: (id: string) => void }) {
  const [creating, setCreating] = useState(false);
  const queryClient = useQueryClient();
  return (
    <div>
      <label className={labelClass} htmlFor={id}>
        Client *
      </label>
      <div className="flex gap-2">
        <select id={id} value={value} onChange={(e) => onChange(e.target.value)} className={inputClass}>
          <option value="">— Selectează client —</option>
          {clients.map((c) => (
            <option key={c.id} value={String(c.id)}>
              {`${c.name} (${c.cui ?? ""})`}
            </option>
          ))}
        </select>
        <button type="button" className={secondaryButton} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Client nou
        </button>
      </div>
      {creating ? <ClientFormModal
        isOpen={creating}
        onClose={() => setCreating(false)}
        onCreated={(client) => {
          queryClient.setQueryData<ListResponse<Client>>(clientsPickerQueryKey, (old) =>
            old ? { ...old, items: [client, ...old.items.filter((c) => c.id !== client.id)], count: old.count + 1 } : { items: [client], count: 1 },
          );
          onChange(String(client.id));
          setCreating(false);
        }}
      /> : null}
    </div>
  );
}
