import { LoaderCircle } from "lucide-react";

export function LoadingSpinner({ label = "Se încarcă", className = "" }: { label?: string; className?: string }) {
  return (
    <div role="status" aria-live="polite" className={`flex items-center justify-center gap-2 py-16 text-sm text-slate-500 ${className}`}>
      <LoaderCircle className="h-5 w-5 animate-spin" aria-hidden />
      <span>{label}</span>
    </div>
  );
}
