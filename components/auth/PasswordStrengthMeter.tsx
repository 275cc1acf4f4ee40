import { Check, X } from "lucide-react";
import { passwordStrength } from "@/lib/auth/password-strength";

const BAR_COLOURS = { 1: "bg-red-500", 2: "bg-amber-500", 3: "bg-emerald-500" } as const;

/** Three bars and the five checks under a password field; nothing while the field is empty. */
export function PasswordStrengthMeter({ password }: { password: string }) {
  if (!password) return null;
  const { level, label, checks } = passwordStrength(password);
  return (
    <div className="mt-2" data-testid="password-strength" data-level={level}>
      <div className="flex items-center gap-2">
        <div className="flex flex-1 gap-1" aria-hidden>
          {[1, 2, 3].map((bar) => (
            <span key={bar} className={`h-1.5 flex-1 rounded-full ${bar <= level ? BAR_COLOURS[level] : "bg-slate-200"}`} />
          ))}
        </div>
        <span className="text-xs font-medium text-slate-700">{label}</span>
      </div>
      <details className="mt-1 text-xs text-slate-600">
        <summary className="cursor-pointer select-none">Cerințe parolă</summary>
        <p className="mt-1">Pentru o parolă bună:</p>
        <ul className="mt-1 space-y-0.5">
          {checks.map((check) => (
            <li key={check.label} className={`flex items-center gap-1 ${check.passed ? "text-emerald-700" : "text-slate-500"}`}>
              {check.passed ? <Check className="h-3 w-3" aria-label="îndeplinit" /> : <X className="h-3 w-3" aria-label="neîndeplinit" />}
              {check.label}
            </li>
          ))}
        </ul>
      </details>
    </div>
  );
}
