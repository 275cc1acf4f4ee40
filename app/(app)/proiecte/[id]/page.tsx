import { ProjectBoardPage } from "@/components/projects/ProjectBoardPage";

// Exported once under "_"; the local server serves it for every project id.
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <ProjectBoardPage />;
}
