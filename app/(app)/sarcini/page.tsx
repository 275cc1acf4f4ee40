import { TasksPage } from "@/components/projects/TasksPage";

export default function Page() {
  return <TasksPage />;
}
