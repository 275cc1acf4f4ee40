import { avatarColor, avatarInitials, avatarStack } from "@/lib/agenda/kanban";
import type { AgendaPerson } from "@/lib/api/agenda";
import type { TeamMember } from "@/lib/api/team";

/** The company's users as the agenda shows people. */
export const agendaPeople = (members: TeamMember[] | undefined): AgendaPerson[] =>
  (members ?? []).map((m) => {
    const name = m.full_name || m.email;
    return { id: m.user_id, name, initials: avatarInitials(name) };
  });

export function Avatar({ person, size = "h-6 w-6" }: { person: Pick<AgendaPerson, "id" | "name" | "initials">; size?: string }) {
  return (
    <span title={person.name} className={`inline-flex ${size} shrink-0 items-center justify-center rounded-full text-[10px] font-semibold text-white ring-2 ring-white ${avatarColor(person.id)}`}>
      {person.initials || avatarInitials(person.name)}
    </span>
  );
}

export function AvatarStack({ people, max }: { people: AgendaPerson[]; max: number }) {
  const { shown, rest } = avatarStack(people, max);
  return (
    <span className="inline-flex -space-x-1.5">
      {shown.map((p) => (
        <Avatar key={p.id} person={p} />
      ))}
      {rest > 0 ? <span className="inline-flex h-6 items-center rounded-full bg-slate-200 px-1.5 text-[10px] font-semibold text-slate-700 ring-2 ring-white">+{rest}</span> : null}
    </span>
  );
}
