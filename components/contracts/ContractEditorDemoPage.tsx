"use client";

import dynamic from "next/dynamic";

const ContractEditor = dynamic(() => import("./editor/ContractEditor").then((m) => m.ContractEditor), { ssr: false });

/** The editor on an empty document that is saved nowhere. */
export function ContractEditorDemoPage() {
  return (
    <div className="space-y-4">
      <h1 className="text-2xl font-semibold text-slate-900">Editează contract</h1>
      <ContractEditor content={null} />
    </div>
  );
}
