import type { ReactNode } from "react";

/** One setting: its title and description, and the button that opens it (or "În curând"). */
export function SettingsRow({
  title,
  description,
  onClick,
  actionLabel = "Configurează",
  comingSoon = false,
}: {
  title: ReactNode;
  description?: ReactNode;
  onClick?: () => void;
  actionLabel?: string;
  comingSoon?: boolean;
}) {
  return (
    <div className="flex items-center justify-between gap-4 py-3">
      <div className="min-w-0">
        <p className="text-sm font-medium text-slate-900">{title}</p>
        {description ? <p className="text-sm text-slate-600">{description}</p> : null}
      </div>
      {comingSoon ? (
        <span className="shrink-0 rounded-full bg-slate-100 px-2.5 py-0.5 text-xs font-medium text-slate-600">În curând</span>
      ) : (
        <button
          type="button"
          onClick={onClick}
          className="shrink-0 rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50"
        >
          {actionLabel}
        </button>
      )}
    </div>
  );
}
