"use client";

import { ActivityTimeline } from "@/components/entity-links/ActivityTimeline";
import { RelatedLinksPanel } from "@/components/entity-links/RelatedLinksPanel";
import { ProjectCollaboratorsPanel, ProjectEquipmentPanel } from "./ProjectResourcePanels";

/** The panels below a project's board: its links, its activity, its equipment and its collaborators. */
export function ProjectSidePanels({ projectId }: { projectId: number | string }) {
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <RelatedLinksPanel entityType="project" entityId={projectId} />
      <ActivityTimeline entityType="project" entityId={projectId} />
      <ProjectEquipmentPanel projectId={projectId} />
      <ProjectCollaboratorsPanel projectId={projectId} />
    </div>
  );
}
