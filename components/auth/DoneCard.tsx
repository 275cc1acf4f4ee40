import Link from "next/link";
import { CheckCircle2 } from "lucide-react";
import { primaryButtonClass } from "./fields";

/** The closing card of a recovery or confirmation: what happened and the way to the sign-in page. */
export function DoneCard({ text }: { text: string }) {
  return (
    <div className="space-y-4 text-center">
      <CheckCircle2 className="mx-auto h-10 w-10 text-emerald-600" aria-hidden />
      <p className="text-sm text-slate-700">{text}</p>
      <Link href="/login" className={primaryButtonClass}>
        Mergi la autentificare
      </Link>
    </div>
  );
}
